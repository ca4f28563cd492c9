#pragma once

// The peer program's Blind, played by another copy: on the Blind player's
// copy only the stage's facts, so that what the host tells it passes the
// checks; on every other copy the engine on the game data with the Blind and
// this copy's own survivor three metres from it, the Blind's hearing and the
// survivor's flickering flashlight. Nothing runs the frame loop: the commands
// step the hearing themselves.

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

class BlindMode
{
public:
    typedef std::function<void(const std::string&)> Say;

    BlindMode(boost::shared_ptr<tolvek_network::TolvekClient> client, int monsterPlayer, Say say);
    ~BlindMode();
    BlindMode(const BlindMode&) = delete;
    BlindMode& operator=(const BlindMode&) = delete;

    // "flicker" runs one whole firing of the survivor's flickering flashlight
    // and says "flickered <switches> flashlight <on|off>"; "switch" presses
    // the survivor's flashlight key and says "switched <on|off>". The Blind
    // listens after every step. False for another verb.
    bool run(const std::string& verb, std::istringstream& words);

private:
    struct Parts;
    std::unique_ptr<Parts> parts;
    Say say;
};

} // namespace session_peer
