#pragma once

#include <map>
#include <memory>

#include <boost/shared_ptr.hpp>
#include <boost/signals2/signal.hpp>

#include "engine/core/algebra/Vector3d.h"
#include "game/characters/RuleServices.h"
#include "game/protocol/CharacterType.h"
#include "game/session/NetworkObserver.h"

class btPoint2PointConstraint;
class btRigidBody;

namespace old_entities
{
class Object;
}

namespace physics
{
class PhysicsSystem;
}

namespace tolvek_network
{
class TolvekClient;
}

namespace tolvek
{

class CharacterHandler;
class Deeds;
class Human;
class Stage;

// Doors, drawers and barricades grabbed and moved. The host owns the physics:
// one point-to-point constraint per grabbing character. Grabbing a locked
// object unlocks it for a survivor who holds its item; anyone else only
// rattles it. Does nothing without a stage.
class ManipulationSystem : public GrabConstraints, public tolvek_network::NetworkObserver
{
public:
    typedef boost::signals2::signal<void(boost::shared_ptr<old_entities::Object>)> ObjectHitSignal;

    static constexpr float IMPULSE_CLAMP = 2.0f;
    static constexpr float ERROR_REDUCTION = 0.2f;
    static constexpr float CONSTRAINT_FORCE_MIXING = 1.0f;

    ManipulationSystem(boost::shared_ptr<CharacterHandler> characters,
                       boost::shared_ptr<physics::PhysicsSystem> physics,
                       boost::shared_ptr<tolvek_network::TolvekClient> client, boost::shared_ptr<Deeds> deeds);
    ~ManipulationSystem() override;

    void onStageLoaded(boost::shared_ptr<Stage> newStage);
    // The constraints go before the bodies they hold.
    void onStageUnloaded();

    void requestGrab(CharacterType type, int objectId, const algebra::Vector3d& point);
    void requestManipulate(CharacterType type, const algebra::Vector3d& point);
    void requestRelease(CharacterType type);

    // The host's decisions and constraint updates.
    void grab(CharacterType type, int objectId, const algebra::Vector3d& point);
    void setHoldPoint(CharacterType type, const algebra::Vector3d& point);
    void release(CharacterType type);
    bool isGrabbing(CharacterType type) const { return grabs.count(type) != 0; }

    void unlockObject(boost::shared_ptr<old_entities::Object> object);
    void onObjectHit(boost::shared_ptr<old_entities::Object> object);
    // A dead survivor lets go of what it held.
    void onCharacterDied(boost::shared_ptr<Human> human);
    void clearConstraints() override;

    // The host lets go of what a leaving player's character held.
    void onMasterPacket(boost::shared_ptr<network::TcpPacket> packet) override;
    void onPeerPacket(boost::shared_ptr<network::UdpPacket> packet, const tolvek_network::Sender& sender) override;
    boost::signals2::connection connectObjectHit(const ObjectHitSignal::slot_type& slot);

private:
    struct Grab
    {
        boost::shared_ptr<btRigidBody> body;
        std::unique_ptr<btPoint2PointConstraint> constraint;
    };

    // A locked object is grabbed only by a living survivor who holds its key,
    // and the grab unlocks it; false when the grab is refused.
    bool mayGrabStatic(CharacterType type, boost::shared_ptr<old_entities::Object> object);
    void refuse(CharacterType type, boost::shared_ptr<old_entities::Object> object);
    void hold(CharacterType type, boost::shared_ptr<old_entities::Object> object, const algebra::Vector3d& point);
    void noteUnlock(CharacterType grabber, int mask);
    void onResponse(network::UdpPacket& packet);

    boost::shared_ptr<CharacterHandler> characters;
    boost::shared_ptr<physics::PhysicsSystem> physics;
    boost::shared_ptr<tolvek_network::TolvekClient> client;
    boost::shared_ptr<Deeds> deeds;
    boost::shared_ptr<Stage> stage;
    std::map<CharacterType, Grab> grabs;
    ObjectHitSignal objectHit;
};

} // namespace tolvek
