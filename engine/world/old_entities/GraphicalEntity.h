#pragma once

#include <list>
#include <string>

#include <boost/shared_ptr.hpp>
#include <boost/signals2/signal.hpp>
#include <boost/unordered_map.hpp>

#include "engine/core/algebra/Quaternion.h"
#include "engine/core/algebra/Vector3d.h"
#include "engine/core/utils/PointerList.h"

namespace Ogre
{
class Bone;
class Entity;
class MovableObject;
class SceneNode;
} // namespace Ogre

namespace animations
{
class Animation;
class AnimationHandler;
} // namespace animations

namespace old_entities
{

// The renderer's half of a world entity: its own scene node with one renderer
// entity, its animations, its lights, its look. Once destroyed, the renderer
// objects are gone and every operation here does nothing.
class GraphicalEntity
{
public:
    typedef boost::signals2::signal<void()> UpdatedSignal;

    GraphicalEntity(Ogre::SceneNode* node, Ogre::Entity* entity);
    virtual ~GraphicalEntity();

    GraphicalEntity(const GraphicalEntity&) = delete;
    GraphicalEntity& operator=(const GraphicalEntity&) = delete;

    void update(float dt);
    void show();
    void hide();
    bool isVisible() const { return visible; }
    // Only the first call acts.
    void destroy();
    bool isDestroyed() const { return destroyed; }

    void addAnimation(boost::shared_ptr<animations::Animation> animation);
    // The first one added under that name, or empty.
    boost::shared_ptr<animations::Animation> getAnimation(const std::string& name) const;
    const utils::PointerList<animations::Animation>& getAnimations() const { return animations; }
    void enqueueAnimation(boost::shared_ptr<animations::Animation> animation);
    boost::shared_ptr<animations::AnimationHandler> getAnimationHandler() const { return animationHandler; }

    // Attached objects go with the node when the entity is destroyed.
    void attachObject(Ogre::MovableObject* object);

    // The materials from before the first setMaterial are the ones restored.
    void setMaterial(const std::string& material);
    void restoreMaterials();
    // Shader parameter 0 of every sub-entity, from the next update on.
    void setCustomParameter(int value) { customParameter = value; }
    int getCustomParameter() const { return customParameter; }

    // Null once destroyed; the renderer throws for a name the skeleton lacks.
    Ogre::Bone* getBone(const std::string& name) const;
    algebra::Vector3d getBoneWorldPosition(Ogre::Bone* bone) const;
    algebra::Quaternion getBoneWorldOrientation(Ogre::Bone* bone) const;

    boost::signals2::connection connectUpdated(const UpdatedSignal::slot_type& slot);
    Ogre::Entity* getOgreEntity() const { return entity; }
    Ogre::SceneNode* getSceneNode() const { return node; }

protected:
    virtual void onDestroy() = 0;
    virtual void onUpdate(float dt) = 0;

    UpdatedSignal updated;

private:
    void applyCustomParameter();

    Ogre::SceneNode* node;
    Ogre::Entity* entity;
    std::list<Ogre::MovableObject*> attachedObjects;
    utils::PointerList<animations::Animation> animations;
    boost::shared_ptr<animations::AnimationHandler> animationHandler;
    boost::unordered_map<unsigned, std::string> savedMaterials;
    int customParameter = 0;
    bool destroyed = false;
    bool visible = true;
};

} // namespace old_entities
