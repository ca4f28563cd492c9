#pragma once

// The peer program's stage: the engine started as the entry starts it (on the
// display the test runs under), the stage handler and the game's systems wired
// by the program's own wiring, a local survivor walked by a keyboard that holds
// the keys it is told to, and a door the host can push. It writes what it
// holds as one line, so that copies can be compared.

#include <map>
#include <memory>
#include <sstream>
#include <string>

#include <boost/shared_ptr.hpp>

namespace tolvek_network
{
class TolvekClient;
}

namespace stage_peer
{

class StageMode
{
public:
    StageMode(boost::shared_ptr<tolvek_network::TolvekClient> client, const std::string& gameData);
    ~StageMode();
    StageMode(const StageMode&) = delete;
    StageMode& operator=(const StageMode&) = delete;

    // Runs one of its commands; false when the command is not its own.
    //   row <player id> <character> <spawn slot>   monster <type>   load <stage>
    //   walk <forward|back|left|right> <ticks>   push <object name> <impulse>   view
    bool run(const std::string& verb, std::istringstream& words);
    void tick(float seconds);

private:
    struct Engine;
    void start();
    void noteCreations();
    std::string view() const;

    boost::shared_ptr<tolvek_network::TolvekClient> client;
    std::string gameData;
    std::unique_ptr<Engine> engine;
};

} // namespace stage_peer
