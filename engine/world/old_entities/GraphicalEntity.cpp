/*
 * Renderer side of a world entity. The constructor attaches the given renderer entity to the given
 * scene node. Later calls work through that node and entity until destroy hands the node to the
 * engine core and sets the destroyed flag, which most methods check first. Each update advances
 * the animation handler, runs the subclass's onUpdate, fires the updated signal and then writes
 * the custom parameter into the shaders. Materials are remembered by sub-entity index on the first
 * override, so that restoreMaterials can put them back.
 */
#include "engine/world/old_entities/GraphicalEntity.h"

#include <stdexcept>

#include <OgreBone.h>
#include <OgreEntity.h>
#include <OgreResourceGroupManager.h>
#include <OgreSceneNode.h>
#include <OgreSkeletonInstance.h>
#include <OgreSubEntity.h>

#include "engine/world/animations/Animation.h"
#include "engine/world/animations/AnimationHandler.h"
#include "engine/world/core/Core.h"

namespace old_entities
{

GraphicalEntity::GraphicalEntity(Ogre::SceneNode* node, Ogre::Entity* entity)
    : node(node), entity(entity), animationHandler(new animations::AnimationHandler())
{
    node->attachObject(entity);
}

GraphicalEntity::~GraphicalEntity() = default;

void GraphicalEntity::update(float dt)
{
    if (destroyed)
        return;
    // Animations advance first, so onUpdate and the updated listeners see them already moved on by
    // dt.
    animationHandler->update(dt);
    onUpdate(dt);
    updated();
    // The update's signal may have destroyed the entity.
    if (!destroyed)
        applyCustomParameter();
}

void GraphicalEntity::applyCustomParameter()
{
    // The int becomes the x component of a four-vector, with y, z and w left at 0. Example: 3 is
    // written as (3, 0, 0, 0) to every sub-entity.
    const Ogre::Vector4 value(static_cast<float>(customParameter), 0, 0, 0);
    for (unsigned i = 0; i < entity->getNumSubEntities(); ++i)
        entity->getSubEntity(i)->setCustomParameter(0, value);
}

void GraphicalEntity::show()
{
    if (destroyed)
        return;
    // Animation sounds resume here and pause in hide, so a hidden entity's animations stay silent.
    for (const boost::shared_ptr<animations::Animation>& animation : animations)
        animation->resumeSound();
    // The second argument cascades visibility to child nodes as well.
    node->setVisible(true, true);
    visible = true;
}

void GraphicalEntity::hide()
{
    if (destroyed)
        return;
    for (const boost::shared_ptr<animations::Animation>& animation : animations)
        animation->pauseSound();
    node->setVisible(false, true);
    visible = false;
}

void GraphicalEntity::destroy()
{
    if (destroyed)
        return;
    // The flag is set before anything is torn down, so a call back into destroy from the code
    // below returns at once.
    destroyed = true;
    // The node goes through the engine core. The raw attached-object pointers are only forgotten
    // below, not destroyed one by one.
    core::Core::getInstance()->destroySceneNode(node);
    attachedObjects.clear();
    animations.clear();
    // onDestroy runs after the node is handed over, so subclass code there must not use the node.
    onDestroy();
}

void GraphicalEntity::addAnimation(boost::shared_ptr<animations::Animation> animation)
{
    animations.add(animation);
}

boost::shared_ptr<animations::Animation> GraphicalEntity::getAnimation(const std::string& name) const
{
    for (const boost::shared_ptr<animations::Animation>& animation : animations)
    {
        if (animation->getName() == name)
            return animation;
    }
    return boost::shared_ptr<animations::Animation>();
}

void GraphicalEntity::enqueueAnimation(boost::shared_ptr<animations::Animation> animation)
{
    animationHandler->enqueue(animation);
}

void GraphicalEntity::attachObject(Ogre::MovableObject* object)
{
    if (destroyed)
        return;
    node->attachObject(object);
    attachedObjects.push_back(object);
}

void GraphicalEntity::setMaterial(const std::string& material)
{
    if (destroyed)
        return;
    // Names are recorded only while nothing is saved. After setMaterial("a") and then
    // setMaterial("b"), the saved names are still the originals.
    const bool remember = savedMaterials.empty();
    for (unsigned i = 0; i < entity->getNumSubEntities(); ++i)
    {
        Ogre::SubEntity* subEntity = entity->getSubEntity(i);
        if (remember)
            savedMaterials[i] = subEntity->getMaterialName();
        subEntity->setMaterialName(material, Ogre::ResourceGroupManager::AUTODETECT_RESOURCE_GROUP_NAME);
    }
}

void GraphicalEntity::restoreMaterials()
{
    // The size test catches both a setMaterial that never happened and a changed sub-entity count,
    // and either way nothing is restored. The saved map is never cleared, so later setMaterial
    // calls record nothing new.
    if (destroyed || savedMaterials.size() != entity->getNumSubEntities())
        return;
    for (unsigned i = 0; i < entity->getNumSubEntities(); ++i)
    {
        entity->getSubEntity(i)->setMaterialName(savedMaterials[i],
                                                 Ogre::ResourceGroupManager::AUTODETECT_RESOURCE_GROUP_NAME);
    }
}

Ogre::Bone* GraphicalEntity::getBone(const std::string& name) const
{
    if (destroyed)
        return nullptr;
    // A mesh without a skeleton has no bone of any name.
    if (!entity->hasSkeleton())
        throw std::runtime_error("Bone named '" + name + "' not found.");
    return entity->getSkeleton()->getBone(name);
}

algebra::Vector3d GraphicalEntity::getBoneWorldPosition(Ogre::Bone* bone) const
{
    if (destroyed || !bone)
        return algebra::Vector3d::ZERO;
    const Ogre::Vector3 local = bone->_getDerivedPosition();
    // The bone's skeleton-space position is rotated by the node, then scaled, then moved by the
    // node's position. Example: with identity orientation, scale 2 and the node at (1,0,0), a bone
    // at (0,1,0) lands at (1,2,0).
    const Ogre::Vector3 world =
        (node->_getDerivedOrientation() * local) * node->_getDerivedScale() + node->_getDerivedPosition();
    return algebra::Vector3d(world.x, world.y, world.z);
}

algebra::Quaternion GraphicalEntity::getBoneWorldOrientation(Ogre::Bone* bone) const
{
    if (destroyed || !bone)
        return algebra::Quaternion::IDENTITY;
    // The node's orientation is applied before the bone's, and scale plays no part; an identity
    // node leaves the bone's orientation unchanged.
    const Ogre::Quaternion world = node->_getDerivedOrientation() * bone->_getDerivedOrientation();
    return algebra::Quaternion(world.w, world.x, world.y, world.z);
}

boost::signals2::connection GraphicalEntity::connectUpdated(const UpdatedSignal::slot_type& slot)
{
    return updated.connect(slot);
}

} // namespace old_entities
