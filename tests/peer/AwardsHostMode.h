#pragma once

// The peer program as the host of a game for one joiner: it casts the rows,
// sends the stage, answers the joiner's stage-state request and its arrival
// in the game, keeps sending a characters' snapshot while the stage is in
// play, and sends a kill verdict and the game's end when told. It answers a
// players' list request with pings of its own.
//   awards start (before anyone joins)   awards cast <joiner's character>   awards stage <name> <seed>
//   awards kill <victim> <lives>       awards end <result>
// It says "awards greeted <id>", "awards requested", "awards joined" and
// "awards <verb> done" as those happen.

#include <sstream>
#include <string>

#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

#include "game/protocol/CharacterType.h"
#include "game/session/LayeredSessionFacts.h"
#include "game/session/NetworkObserver.h"

namespace tolvek_network
{
class TolvekClient;
}

namespace session_peer
{

// Runs one "awards" command (its verb first) on this copy's client; the
// first one starts the mode, which the client then holds.
void runAwardsCommand(const boost::shared_ptr<tolvek_network::TolvekClient>& client,
                      boost::shared_ptr<const tolvek_network::SessionFacts> below, std::istringstream& words);
// One tick of the main loop, once the mode runs.
void tickAwards();

class AwardsHostMode : public tolvek_network::NetworkObserver
{
public:
    explicit AwardsHostMode(const boost::shared_ptr<tolvek_network::TolvekClient>& client);
    // The message rules' facts, with this mode's layer on top.
    void layFacts(boost::shared_ptr<const tolvek_network::SessionFacts> below);

    // One "awards" command, its verb first.
    void run(std::istringstream& words);
    // One tick of the main loop: the snapshot while the stage is in play.
    void tick();

    void onPeerPacket(boost::shared_ptr<network::UdpPacket> packet, const tolvek_network::Sender& sender) override;

private:
    // What the host's message rules must know: a stage is in play here
    // whenever one was sent, so the joiner's requests for it pass.
    class Facts : public tolvek_network::LayeredSessionFacts
    {
    public:
        Facts(boost::shared_ptr<const tolvek_network::SessionFacts> below, const AwardsHostMode& mode)
            : LayeredSessionFacts(below), mode(mode)
        {
        }
        bool stageLoaded() const override { return mode.stageLoads > 0; }
        int stageLoadCount() const override { return mode.stageLoads; }
        bool inGame() const override { return mode.stageLoads > 0; }
        int rowCharacter(int playerId) const override;

    private:
        const AwardsHostMode& mode;
    };

    void cast(tolvek::CharacterType joinerCharacter);
    void sendSnapshot();

    // The client holds this mode.
    boost::weak_ptr<tolvek_network::TolvekClient> client;
    int joinerId = -1;
    std::string joinerName;
    tolvek::CharacterType joinerCharacter = tolvek::NO_CHARACTER;
    tolvek::CharacterType hostCharacter = tolvek::NO_CHARACTER;
    int stageLoads = 0;
    bool inPlay = false;
};

} // namespace session_peer
