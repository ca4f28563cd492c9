#pragma once

#include <map>
#include <vector>

#include <boost/shared_ptr.hpp>
#include <boost/signals2/signal.hpp>

#include "engine/core/algebra/Vector3d.h"
#include "engine/core/events/EventHandler.h"
#include "game/session/NetworkObserver.h"

namespace physics
{
class CollisionTester;
}

namespace tolvek_network
{
class TolvekClient;
}

namespace tolvek
{

class CharacterHandler;
class Deeds;
class ScareTrap;
class Stage;

// Where the Blind hears a trap go off. The Blind's hearing implements it.
class TrapHearing
{
public:
    virtual ~TrapHearing() = default;
    virtual void onTrapTriggered(const algebra::Vector3d& position) = 0;
};

struct NoTrapHearing : TrapHearing
{
    void onTrapTriggered(const algebra::Vector3d&) override {}
};

// The stage's scare traps: which ones the monster may arm (the same draw on
// every copy), arming them, and the host's watch that sets them off when a
// living survivor comes near.
class ScareTrapSystem : public events::EventHandler, public tolvek_network::NetworkObserver
{
public:
    typedef boost::signals2::signal<void(boost::shared_ptr<ScareTrap>)> TrapSignal;

    static constexpr float FREQUENCY = 20;
    static constexpr int ARMABLE_MASK = 500;
    static constexpr int ARMABLE_VALUE = 20;
    static constexpr float RADIUS = 6.0f;
    static constexpr float FOREST_RADIUS = 8.0f;
    static constexpr float HIGHLIGHT_SECONDS = 2.0f;

    ScareTrapSystem(boost::shared_ptr<TrapHearing> hearing, boost::shared_ptr<CharacterHandler> characters,
                    boost::shared_ptr<physics::CollisionTester> tester,
                    boost::shared_ptr<tolvek_network::TolvekClient> client, boost::shared_ptr<Deeds> deeds);

    void onStageLoaded(boost::shared_ptr<Stage> newStage);
    void onStageUnloaded();

    void requestReset(float share, bool repeat, float interval);
    // The same seed draws the same traps on every copy.
    void resetTraps(float share, int seed);
    void requestArm(int trapId);
    bool armTrap(int trapId);
    void armTrapsNearMonster();
    bool handle(float elapsed) override;
    void onTriggered(boost::shared_ptr<ScareTrap> trap);

    void onPeerPacket(boost::shared_ptr<network::UdpPacket> packet, const tolvek_network::Sender& sender) override;
    boost::signals2::connection connectTriggered(const TrapSignal::slot_type& slot);
    boost::signals2::connection connectArmed(const TrapSignal::slot_type& slot);

    // In creation order.
    const std::vector<boost::shared_ptr<ScareTrap>>& getTraps() const { return trapList; }
    boost::shared_ptr<ScareTrap> getTrap(int trapId) const;

private:
    void watch();
    void redraw();
    bool statueSeesTraps() const;

    boost::shared_ptr<TrapHearing> hearing;
    boost::shared_ptr<CharacterHandler> characters;
    boost::shared_ptr<physics::CollisionTester> tester;
    boost::shared_ptr<tolvek_network::TolvekClient> client;
    boost::shared_ptr<Deeds> deeds;
    boost::shared_ptr<Stage> stage;
    std::map<int, boost::shared_ptr<ScareTrap>> traps;
    std::vector<boost::shared_ptr<ScareTrap>> trapList;
    TrapSignal triggered;
    TrapSignal armedSignal;
    bool repeat = false;
    bool forestStage = false;
    float interval = 0;
    float timer = 0;
    float radius = RADIUS;
    float share = 0;
};

} // namespace tolvek
