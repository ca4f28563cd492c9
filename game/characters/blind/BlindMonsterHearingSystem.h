#pragma once

#include <list>
#include <map>
#include <string>

#include <boost/shared_ptr.hpp>

#include "engine/core/events/EventHandler.h"
#include "game/characters/blind/BlindHearing.h"
#include "game/session/NetworkObserver.h"

namespace tolvek
{

class MonsterLink;

// On the host, decides whom the Blind hears and tells every copy. On the
// Blind player's copy the heard survivors show through the walls for a few
// seconds; on a heard survivor's copy a sound tells its player.
class BlindMonsterHearingSystem : public events::EventHandler, public tolvek_network::NetworkObserver
{
public:
    static constexpr float FREQUENCY = 20;
    static constexpr int BLIND_TYPE = 5;

    BlindMonsterHearingSystem(boost::shared_ptr<MonsterLink> link, boost::shared_ptr<HearingStage> stage);

    void hearHuman(int type);
    bool handle(float elapsed) override;
    void onPeerPacket(boost::shared_ptr<network::UdpPacket> packet, const tolvek_network::Sender& sender) override;
    // On the host, when a scare trap triggers there.
    void onTrapTriggered(const algebra::Vector3d& trap);
    void onStageLoaded(bool blackLakeWoods);
    void onStageUnloaded();

    // Seconds left for each heard type.
    const std::map<int, float>& getHeard() const { return heard; }
    bool isActive() const { return active; }

private:
    void countDown(float elapsed);
    void listen();
    void tell(const std::list<int>& types);

    boost::shared_ptr<MonsterLink> link;
    boost::shared_ptr<HearingStage> stage;
    std::map<int, float> heard;
    bool active = false;
    bool longHearing = false;
};

} // namespace tolvek
