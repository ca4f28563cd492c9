#pragma once

// The peer program's stage: the engine started as the entry starts it (on the
// display the test runs under), the stage handler and the game's systems wired
// by the program's own wiring, a local survivor walked by a keyboard that holds
// the keys it is told to, and a door the host can push. It writes what it
// holds as one line, so that copies can be compared. Its survivor picks, grabs
// and loots through the game's own item and manipulation rules, and the host
// kills through its death rules.

#include <map>
#include <memory>
#include <sstream>
#include <string>

#include <boost/filesystem/path.hpp>
#include <boost/shared_ptr.hpp>

#include "engine/core/algebra/Vector3d.h"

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
    //   pick <mask>   grab <mask>   release   loot <body id>   kill <type>   holdings
    // pick and grab take the object of that mask nearest the local survivor;
    // "holdings" writes the objects' masks, static flags and the doors' poses, the survivors' and
    // bodies' items, the lives, the armed traps, the application state and
    // whether this copy spectates.
    bool run(const std::string& verb, std::istringstream& words);
    void tick(float seconds);
    // The object of that mask nearest the survivor of that type; -1 when none.
    int nearestObject(int mask, int survivor) const;
    // Where the object stands; the origin when there is none.
    algebra::Vector3d objectPosition(int id) const;
    // The type of this copy's living survivor; -1 when it has none.
    int localSurvivor() const;
    bool hasStage() const;

private:
    struct Engine;
    void start();
    void noteCreations();
    std::string view() const;
    std::string holdings() const;
    void act(const std::string& verb, std::istringstream& words);

    boost::shared_ptr<tolvek_network::TolvekClient> client;
    std::string gameData;
    std::unique_ptr<Engine> engine;
    boost::filesystem::path workFolder;
};

} // namespace stage_peer
