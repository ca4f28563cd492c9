#pragma once

// The peer program's Berserker: the engine on the game data (a window on the
// display), a stage of seven spawn points (5 and 6 are the teleport points)
// and the Berserker on it, the local player's on the monster player's copy
// and another player's on every other, with the game's teleports on the
// game client. Nothing runs the frame loop, so the meter and the host's
// timer stand still between commands.

#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include <boost/shared_ptr.hpp>

namespace tolvek_network
{
class TolvekClient;
}

namespace session_peer
{

class BerserkerMode
{
public:
    typedef std::function<void(const std::string&)> Say;

    // Says "teleported <spawn point> at <x> <z> energy <energy>" on every
    // teleport and "shown <text>" for what the player is told.
    BerserkerMode(boost::shared_ptr<tolvek_network::TolvekClient> client, int monsterPlayer, Say say);
    ~BerserkerMode();
    BerserkerMode(const BerserkerMode&) = delete;
    BerserkerMode& operator=(const BerserkerMode&) = delete;

    // "energy <value>" sets the meter, "teleport" presses the player's
    // teleport key, "where" says the place and the meter; false for another verb.
    bool run(const std::string& verb, std::istringstream& words);

private:
    struct Parts;
    std::unique_ptr<Parts> parts;
    Say say;
};

} // namespace session_peer
