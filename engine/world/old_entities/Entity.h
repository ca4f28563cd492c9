#pragma once

#include <string>

#include <boost/shared_ptr.hpp>
#include <boost/signals2/signal.hpp>

#include "engine/core/algebra/Interpolator.h"
#include "engine/world/old_entities/GraphicalEntity.h"

class btCollisionObject;
class btCollisionShape;
class btConvexShape;

namespace audio
{
class SoundSource;
}

namespace old_entities
{

class MotionState;

// Everything that stands in the world: a graphical entity with a name, an id,
// a mask, a placement that may be eased over time, sounds that follow it and a
// switch that takes it out of the physics world.
class Entity : public GraphicalEntity
{
public:
    typedef boost::signals2::signal<void(Entity*)> EntitySignal;

    Entity(Ogre::SceneNode* node, Ogre::Entity* entity, boost::shared_ptr<audio::SoundSource> soundSource,
           boost::shared_ptr<MotionState> motionState, int mask);
    virtual ~Entity();

    virtual bool isActor() const = 0;
    virtual boost::shared_ptr<btConvexShape> getConvexShape() = 0;
    virtual boost::shared_ptr<btCollisionShape> getCollisionShape() const = 0;
    virtual boost::shared_ptr<btCollisionObject> getCollisionObject() const = 0;
    virtual void disablePhysics() = 0;
    virtual void enablePhysics() = 0;
    virtual void stopMotion() {}

    std::string getName() const { return name; }
    void setName(const std::string& value) { name = value; }
    int getMask() const { return mask; }
    void setMask(int value) { mask = value; }
    int getId() const { return id; }
    // The motion state reports under the same id.
    void setId(int value);

    algebra::Vector3d getPosition() const;
    algebra::Quaternion getOrientation() const;
    algebra::Vector3d getDirection() const;
    algebra::Vector3d getLeftDirection() const;

    void setPosition(const algebra::Vector3d& position);
    void setOrientation(const algebra::Quaternion& orientation);
    // A time of 0 or less places at once and cancels a move in progress.
    static constexpr float AT_ONCE = -1.0f;
    void moveTo(const algebra::Vector3d& position, float seconds);
    void rotateTo(const algebra::Quaternion& orientation, float seconds);

    bool isPhysicsEnabled() const { return physicsEnabled; }
    boost::shared_ptr<MotionState> getMotionState() const { return motionState; }
    boost::shared_ptr<audio::SoundSource> getSoundSource() const { return soundSource; }

    boost::signals2::connection connectPhysicsDisabled(const EntitySignal::slot_type& slot);
    boost::signals2::connection connectPhysicsEnabled(const EntitySignal::slot_type& slot);
    boost::signals2::connection connectDestroyed(const EntitySignal::slot_type& slot);

protected:
    void onDestroy() override;
    void onUpdate(float dt) override;
    virtual void updatePhysics(float /*dt*/) {}

    EntitySignal physicsDisabledSignal;
    EntitySignal physicsEnabledSignal;
    bool physicsEnabled = true;

private:
    boost::shared_ptr<algebra::Interpolator<algebra::Vector3d>> positionInterpolator;
    boost::shared_ptr<algebra::Interpolator<algebra::Quaternion>> orientationInterpolator;
    EntitySignal destroyedSignal;
    boost::shared_ptr<audio::SoundSource> soundSource;
    boost::shared_ptr<MotionState> motionState;
    std::string name;
    int mask;
    int id = -1;
};

} // namespace old_entities
