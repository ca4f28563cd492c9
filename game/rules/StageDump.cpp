/*
 * Writes one text line per live object so that two copies can compare their layouts.
 */
#include "game/rules/StageDump.h"

#include <climits>
#include <cstdio>

#include "engine/world/old_entities/EntitySystem.h"
#include "game/rules/Stage.h"

namespace tolvek
{

std::string describeStageObjects(const Stage& stage)
{
    std::string text;
    // The full int range takes in every object whatever its mask.
    const auto objects = old_entities::EntitySystem::getInstance()->getObjectsWithMaskInRange(INT_MIN, INT_MAX);
    for (const auto& object : *objects)
    {
        // Placed objects have no scene name, so the stage entry they came from stands in.
        const std::string name = object->getName().empty() ? stage.getEntryName(object->getId()) : object->getName();
        const algebra::Vector3d p = object->getPosition();
        const algebra::Quaternion q = object->getOrientation();
        char line[256];
        std::snprintf(line, sizeof(line), " %d %.6f %.6f %.6f %.6f %.6f %.6f %.6f\n", object->getMask(), p.getX(),
                      p.getY(), p.getZ(), q.getW(), q.getX(), q.getY(), q.getZ());
        // Each line reads: id, name, mask, x y z, w x y z.
        text += std::to_string(object->getId()) + " " + name + line;
    }
    return text;
}

} // namespace tolvek
