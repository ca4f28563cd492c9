/*
 * Shared reading steps for entity entries. They make the template renderer entity from the entry's
 * mesh child, fill the data's animation list from the optional animations child, and destroy the
 * template again. The template made here is what the factory later clones for each instance.
 */
#include "engine/world/old_entities/EntityDataReader.h"

#include <OgreEntity.h>
#include <OgreResourceGroupManager.h>
#include <OgreSceneManager.h>

#include "engine/core/parser/Node.h"
#include "engine/world/animations/AnimationBuilder.h"
#include "engine/world/old_entities/EntityData.h"

namespace old_entities
{

void EntityDataReader::readTemplateEntity(Ogre::SceneManager* sceneManager, const parser::Node& node,
                                          EntityData& data)
{
    // The mesh child is dereferenced unchecked, while the animations child below is tested for
    // null. The template takes data.name, so that name must still be unused in this scene manager.
    const std::string mesh = node.getChild("mesh", true)->getValue();
    data.templateEntity =
        sceneManager->createEntity(data.name, mesh, Ogre::ResourceGroupManager::AUTODETECT_RESOURCE_GROUP_NAME);
}

void EntityDataReader::readAnimations(animations::AnimationBuilder& builder, const parser::Node& node,
                                      EntityData& data)
{
    // With no animations child, data.animations is left as it was. Otherwise each child becomes
    // one animation data, in document order.
    if (boost::shared_ptr<parser::Node> animations = node.getChild("animations", false))
    {
        for (const boost::shared_ptr<parser::Node>& child : animations->getChildren())
            data.animations.add(builder.build(child));
    }
}

void EntityDataReader::dropTemplateEntity(Ogre::SceneManager* sceneManager, EntityData& data)
{
    if (data.templateEntity)
        sceneManager->destroyEntity(data.templateEntity);
    // The pointer is cleared even when it was already null, so a second call does nothing and no
    // later clone starts from a destroyed entity.
    data.templateEntity = nullptr;
}

} // namespace old_entities
