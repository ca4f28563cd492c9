/*
 * Wraps one world object as a clone figure and builds the entity that carries it. ownMaterials
 * gives the figure its own copies of its materials, named by a serial, and records those names.
 * setDiffuse changes only those copies, and destroy removes the object and the copies. After
 * destroy, material changes on the figure are ignored. buildStatueCloneEntity creates, places,
 * freezes and poses the object, then wraps it in an ObjectCloneFigure inside a
 * CloneObjectComponent among six components and initialises the entity.
 */
#include "game/characters/statue/ObjectCloneFigure.h"

#include <stdexcept>

#include <OgreAnimationState.h>
#include <OgreEntity.h>
#include <OgreMaterialManager.h>
#include <OgreSubEntity.h>
#include <OgreTechnique.h>

#include <boost/make_shared.hpp>

#include "engine/media/audio/Sound.h"
#include "engine/media/audio/SoundSource.h"
#include "engine/world/core/Core.h"
#include "engine/world/old_entities/EntitySystem.h"
#include "engine/world/old_entities/Object.h"
#include "game/characters/statue/CloneParts.h"
#include "game/characters/statue/StatueSpawnEvent.h"

namespace tolvek
{

namespace
{

const char CLONE_OBJECT[] = "statue_clone";
const char POSES[] = "poses";
const char CREATION_SOUND[] = "statue_creation.ogg";

} // namespace

ObjectCloneFigure::ObjectCloneFigure(boost::shared_ptr<old_entities::Object> object, boost::shared_ptr<core::Core> core)
    : object(object), core(core)
{
}

void ObjectCloneFigure::ownMaterials(int serial)
{
    Ogre::Entity* entity = object->getOgreEntity();
    if (!entity)
        return;
    for (unsigned i = 0; i < entity->getNumSubEntities(); ++i)
    {
        Ogre::SubEntity* sub = entity->getSubEntity(i);
        const Ogre::MaterialPtr& material = sub->getMaterial();
        // For example, sub material "stone" with serial 7 gives "stone_7". A material already
        // under that name in the same group is reused instead of cloned, and the name is recorded
        // either way.
        const std::string name = material->getName() + "_" + std::to_string(serial);
        Ogre::MaterialPtr copy = Ogre::MaterialManager::getSingleton().getByName(name, material->getGroup());
        if (!copy)
            copy = material->clone(name);
        sub->setMaterial(copy);
        copies.push_back(name);
    }
}

void ObjectCloneFigure::rise(float seconds)
{
    // Without a core no spawn event is queued and the figure does not rise.
    if (core)
        core->addEvent(boost::make_shared<StatueSpawnEvent>(object, seconds), core::Core::DEFAULT);
}

// Red, green and blue all take brightness, so 0.5 gives a mid grey at the given alpha. A recorded
// name no longer in the manager is skipped.
void ObjectCloneFigure::setDiffuse(float brightness, float alpha)
{
    // The copies, never the material the figure shows now: a highlighted
    // clone shows a material every clone shares.
    for (const std::string& name : copies)
        if (Ogre::MaterialPtr copy = Ogre::MaterialManager::getSingleton().getByName(name))
            copy->setDiffuse(brightness, brightness, brightness, alpha);
}

void ObjectCloneFigure::showThroughWalls()
{
    // Once destroyed, the object is gone, so material changes are dropped.
    if (!destroyed)
        object->setMaterial(THROUGH_WALLS_MATERIAL);
}

void ObjectCloneFigure::restoreMaterials()
{
    if (!destroyed)
        object->restoreMaterials();
}

void ObjectCloneFigure::destroy()
{
    // A second call returns here, so the object is destroyed and the copies removed only once.
    if (destroyed)
        return;
    destroyed = true;
    object->destroy();
    // Each copy is removed only if the manager still has it under that name.
    for (const std::string& name : copies)
        if (Ogre::MaterialManager::getSingleton().resourceExists(name))
            Ogre::MaterialManager::getSingleton().remove(name);
    copies.clear();
}

algebra::Vector3d ObjectCloneFigure::getPosition() const
{
    return object->getPosition();
}

const btCollisionObject* ObjectCloneFigure::getBody() const
{
    return object->getCollisionObject().get();
}

boost::shared_ptr<entities::Entity> buildStatueCloneEntity(const algebra::Vector3d& position,
                                                           const algebra::Quaternion& orientation, float pose,
                                                           boost::shared_ptr<core::Core> core)
{
    auto entity = boost::make_shared<entities::Entity>();
    boost::shared_ptr<old_entities::Object> object =
        old_entities::EntitySystem::getInstance()->createObject(CLONE_OBJECT, core::Core::DEFAULT, nullptr);
    object->moveTo(position, -1.0f);
    object->rotateTo(orientation, -1.0f);
    object->freeze();
    if (auto source = object->getSoundSource())
        if (auto sound = source->createSound(CREATION_SOUND))
            sound->play();
    Ogre::Entity* ogreEntity = object->getOgreEntity();
    // The object is destroyed before throwing, so a failed build leaves no stray clone object
    // behind.
    if (!ogreEntity || !ogreEntity->hasAnimationState(POSES))
    {
        object->destroy();
        throw std::runtime_error("The statue clone has no animation \"poses\"");
    }
    Ogre::AnimationState* poses = ogreEntity->getAnimationState(POSES);
    poses->setEnabled(true);
    // The pose is a time position within the "poses" clip, so each clone stands in the frame at
    // that point.
    poses->setTimePosition(pose);

    entity->addComponent(boost::make_shared<CloneDataComponent>(position, orientation, pose));
    entity->addComponent(boost::make_shared<LifetimeComponent>());
    entity->addComponent(boost::make_shared<CloneObjectComponent>(boost::make_shared<ObjectCloneFigure>(object, core)));
    entity->addComponent(boost::make_shared<CloneLifeComponent>());
    entity->addComponent(boost::make_shared<FadeToBlackLogic>());
    entity->addComponent(boost::make_shared<VanishLogic>());
    // Called only after all six components are added, so any component that lists a required part
    // finds it.
    entity->initialise();
    return entity;
}

} // namespace tolvek
