#pragma once

#include <boost/shared_ptr.hpp>

namespace Ogre
{
class SceneManager;
}

namespace parser
{
class Node;
}

namespace animations
{
class AnimationBuilder;
}

namespace old_entities
{

struct EntityData;

// The reading steps object and actor entries share.
class EntityDataReader
{
public:
    // The template entity of the entry's "mesh", named after the entry.
    static void readTemplateEntity(Ogre::SceneManager* sceneManager, const parser::Node& node, EntityData& data);
    static void readAnimations(animations::AnimationBuilder& builder, const parser::Node& node, EntityData& data);
    // A failed parse takes its template entity away, so that the name is free
    // for the next attempt.
    static void dropTemplateEntity(Ogre::SceneManager* sceneManager, EntityData& data);
};

} // namespace old_entities
