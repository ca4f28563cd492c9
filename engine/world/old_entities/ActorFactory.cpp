/*
 * Builds actors from ActorData and keeps the live ones in a registry. create gives each actor a
 * new kinematic character controller already added to the physics system, registers the actor for
 * an id, and links its destroyed signal to onEntityDestroyed, which erases it again. addToWorld
 * and removeFromWorld move the controller into and out of the physics system, and the destructor
 * removes those still in it.
 */
#include "engine/world/old_entities/ActorFactory.h"

#include <boost/bind/bind.hpp>

#include "engine/world/old_entities/ActorData.h"
#include "engine/world/old_entities/RegistryWalk.h"
#include "engine/world/physics/KinematicCharacterController.h"
#include "engine/world/physics/PhysicsSystem.h"

namespace old_entities
{

ActorFactory::ActorFactory(Ogre::SceneManager* sceneManager, boost::shared_ptr<physics::PhysicsSystem> physicsSystem)
    : EntityFactory(sceneManager), physicsSystem(physicsSystem)
{
}

// Controllers still in the world would outlive their actors there.
ActorFactory::~ActorFactory()
{
    for (const auto& entry : registry)
    {
        if (entry.second->isPhysicsEnabled())
            physicsSystem->removeCharacter(entry.second->getController());
    }
}

boost::shared_ptr<Entity> ActorFactory::create(Ogre::SceneNode* node, Ogre::Entity* entity,
                                               boost::shared_ptr<audio::SoundSource> soundSource,
                                               boost::shared_ptr<MotionState> motionState,
                                               boost::shared_ptr<EntityData> entityData)
{
    // entityData must be an ActorData; this cast does no check.
    const ActorData& data = static_cast<const ActorData&>(*entityData);
    boost::shared_ptr<physics::KinematicCharacterController> controller(new physics::KinematicCharacterController(
        physicsSystem->getWorld(), data.shape, data.stepHeight, data.jumpSpeed, GRAVITY, MAX_SLOPE_DEGREES));
    // Added before the actor exists, matching an entity's physicsEnabled starting out true.
    physicsSystem->addCharacter(controller);
    boost::shared_ptr<Actor> actor(new Actor(node, entity, controller->getGhostObject(), data.shape, controller,
                                             soundSource, motionState, data.mask));
    using namespace boost::placeholders;
    actor->connectDestroyed(boost::bind(&ActorFactory::onEntityDestroyed, this, _1));
    // The registry key becomes the id, which setId also hands to the motion state.
    actor->setId(registry.add(actor));
    return actor;
}

void ActorFactory::addToWorld(Entity* entity)
{
    physicsSystem->addCharacter(static_cast<Actor*>(entity)->getController());
}

void ActorFactory::removeFromWorld(Entity* entity)
{
    physicsSystem->removeCharacter(static_cast<Actor*>(entity)->getController());
}

void ActorFactory::onEntityDestroyed(Entity* entity)
{
    eraseEntity(registry, entity);
}

void ActorFactory::update(float dt)
{
    for (const auto& entry : sortedEntries(registry))
        entry.second->update(dt);
}

void ActorFactory::destroyAll()
{
    for (const auto& entry : sortedEntries(registry))
        entry.second->destroy();
}

} // namespace old_entities
