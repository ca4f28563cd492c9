#pragma once

#include <boost/shared_ptr.hpp>

#include "engine/core/utils/IntPointerMap.h"
#include "engine/world/old_entities/Actor.h"
#include "engine/world/old_entities/EntityFactory.h"

namespace physics
{
class PhysicsSystem;
}

namespace old_entities
{

// Makes actors with their character controllers and keeps the live ones.
class ActorFactory : public EntityFactory
{
public:
    static constexpr float GRAVITY = 19.6f;
    static constexpr float MAX_SLOPE_DEGREES = 44;

    ActorFactory(Ogre::SceneManager* sceneManager, boost::shared_ptr<physics::PhysicsSystem> physicsSystem);
    virtual ~ActorFactory();

    // The game renumbers its actors, so the entry goes by the actor, not by its id.
    void onEntityDestroyed(Entity* entity);
    void update(float dt);
    void destroyAll();

protected:
    boost::shared_ptr<Entity> create(Ogre::SceneNode* node, Ogre::Entity* entity,
                                     boost::shared_ptr<audio::SoundSource> soundSource,
                                     boost::shared_ptr<MotionState> motionState,
                                     boost::shared_ptr<EntityData> data) override;
    void addToWorld(Entity* entity) override;
    void removeFromWorld(Entity* entity) override;

private:
    boost::shared_ptr<physics::PhysicsSystem> physicsSystem;
    utils::IntPointerMap<Actor> registry;
};

} // namespace old_entities
