#pragma once

#include <string>

#include <boost/shared_ptr.hpp>

#include "engine/core/parser/Node.h"
#include "engine/core/utils/PointerList.h"
#include "engine/world/animations/AnimationData.h"

namespace Ogre
{
class Entity;
}

namespace old_entities
{

// What objects and actors share of their parsed description. Nothing changes
// after parsing except instanceCount.
struct EntityData
{
    virtual ~EntityData() = default;

    std::string name;
    // Never shown: every live entity shows a clone of it.
    Ogre::Entity* templateEntity = nullptr;
    utils::PointerList<animations::AnimationData> animations;
    utils::PointerList<parser::Node> lightNodes;
    float meshScale = 1;
    int mask = 0;
    // Numbers the clones' names; never reset, so a name is never reused.
    int instanceCount = 0;
};

} // namespace old_entities
