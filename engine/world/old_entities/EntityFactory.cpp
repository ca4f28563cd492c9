/*
 * Base factory for world entities. createEntity builds the parts every kind shares and hands them
 * to the subclass's create. It then wires the entity's physics enable and disable signals to the
 * subclass's addToWorld and removeFromWorld, and adds animations and lights from the entity data.
 * The animation factory and light builder are owned here, and the scene manager is shared with
 * subclasses. One EntityData may serve many entities, and its instance counter keeps their clone
 * names apart.
 */
#include "engine/world/old_entities/EntityFactory.h"

#include <boost/bind/bind.hpp>
#include <OgreEntity.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include "engine/media/graphics/LightBuilder.h"
#include "engine/world/animations/AnimationFactory.h"
#include "engine/world/core/Core.h"
#include "engine/world/old_entities/Entity.h"
#include "engine/world/old_entities/MotionState.h"

namespace old_entities
{

EntityFactory::EntityFactory(Ogre::SceneManager* sceneManager)
    : sceneManager(sceneManager), animationFactory(new animations::AnimationFactory()),
      lightBuilder(new graphics::LightBuilder(sceneManager))
{
}

EntityFactory::~EntityFactory() = default;

boost::shared_ptr<Entity> EntityFactory::createEntity(boost::shared_ptr<EntityData> data,
                                                      const std::string& soundSystemName, Ogre::SceneNode* parent)
{
    if (!parent)
        parent = sceneManager->getRootSceneNode();
    Ogre::SceneNode* node = parent->createChildSceneNode();
    node->setScale(data->meshScale, data->meshScale, data->meshScale);
    // The counter is raised before naming, so the first clone of data named "crate" is "crate_1"
    // and the second is "crate_2".
    ++data->instanceCount;
    Ogre::Entity* clone = data->templateEntity->clone(data->name + "_" + std::to_string(data->instanceCount));
    // The engine core supplies this sound source by sound system name, and the motion state, the
    // entity and its animations all share it.
    boost::shared_ptr<audio::SoundSource> soundSource = core::Core::getInstance()->createSoundSource(soundSystemName);
    boost::shared_ptr<MotionState> motionState(new MotionState(node, soundSource));
    boost::shared_ptr<Entity> entity = create(node, clone, soundSource, motionState, data);
    using namespace boost::placeholders;
    // The bound slots hold this factory's raw pointer, so the factory must outlive any entity
    // whose physics can still be toggled.
    entity->connectPhysicsEnabled(boost::bind(&EntityFactory::addToWorld, this, _1));
    entity->connectPhysicsDisabled(boost::bind(&EntityFactory::removeFromWorld, this, _1));
    // Animations and lights are added only after create returns, so the subclass's create sees an
    // entity without them.
    createAnimations(*entity, *data);
    createLights(*entity, *data);
    return entity;
}

void EntityFactory::createAnimations(Entity& entity, const EntityData& data)
{
    // Each animation data yields a new animation bound to this entity's own clone and sound
    // source, so instances made from the same data animate independently.
    for (const boost::shared_ptr<animations::AnimationData>& animation : data.animations)
    {
        entity.addAnimation(
            animationFactory->create(animation, entity.getOgreEntity(), entity.getSoundSource()));
    }
}

void EntityFactory::createLights(Entity& entity, const EntityData& data)
{
    // Each light node is built afresh for every entity and attached to that entity's scene node.
    for (const boost::shared_ptr<parser::Node>& node : data.lightNodes)
        entity.attachObject(lightBuilder->build(node));
}

} // namespace old_entities
