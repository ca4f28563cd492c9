#pragma once

#include <string>

#include <boost/shared_ptr.hpp>

#include "engine/world/old_entities/EntityData.h"

namespace Ogre
{
class Entity;
class SceneManager;
class SceneNode;
} // namespace Ogre

namespace animations
{
class AnimationFactory;
}

namespace audio
{
class SoundSource;
}

namespace graphics
{
class LightBuilder;
}

namespace old_entities
{

class Entity;
class MotionState;

// Builds what objects and actors share: the scene node, a clone of the template
// entity, the sound source, the motion state, the animations and the lights.
class EntityFactory
{
public:
    explicit EntityFactory(Ogre::SceneManager* sceneManager);
    virtual ~EntityFactory();

    // The entity stands at the origin until the caller places it. A null
    // parent hangs it under the scene's root node.
    boost::shared_ptr<Entity> createEntity(boost::shared_ptr<EntityData> data, const std::string& soundSystemName,
                                           Ogre::SceneNode* parent);

protected:
    virtual boost::shared_ptr<Entity> create(Ogre::SceneNode* node, Ogre::Entity* entity,
                                             boost::shared_ptr<audio::SoundSource> soundSource,
                                             boost::shared_ptr<MotionState> motionState,
                                             boost::shared_ptr<EntityData> data) = 0;
    virtual void addToWorld(Entity* entity) = 0;
    virtual void removeFromWorld(Entity* entity) = 0;

    void createAnimations(Entity& entity, const EntityData& data);
    void createLights(Entity& entity, const EntityData& data);

    Ogre::SceneManager* sceneManager;

private:
    boost::shared_ptr<animations::AnimationFactory> animationFactory;
    boost::shared_ptr<graphics::LightBuilder> lightBuilder;
};

} // namespace old_entities
