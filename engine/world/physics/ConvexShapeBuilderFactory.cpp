/*
 * Maps a shape kind name to a new builder for that kind; each call allocates a separate builder,
 * so no builder is shared between callers.
 */
#include "engine/world/physics/ConvexShapeBuilderFactory.h"

#include "engine/world/physics/BoxShapeBuilder.h"
#include "engine/world/physics/CapsuleShapeBuilder.h"
#include "engine/world/physics/ConeShapeBuilder.h"
#include "engine/world/physics/CylinderShapeBuilder.h"
#include "engine/world/physics/SphereShapeBuilder.h"

namespace physics
{

boost::shared_ptr<ConvexShapeBuilder> ConvexShapeBuilderFactory::create(const std::string& kind)
{
    if (kind == "capsule")
        return boost::shared_ptr<ConvexShapeBuilder>(new CapsuleShapeBuilder());
    if (kind == "cone")
        return boost::shared_ptr<ConvexShapeBuilder>(new ConeShapeBuilder());
    if (kind == "cylinder")
        return boost::shared_ptr<ConvexShapeBuilder>(new CylinderShapeBuilder());
    if (kind == "box")
        return boost::shared_ptr<ConvexShapeBuilder>(new BoxShapeBuilder());
    if (kind == "sphere")
        return boost::shared_ptr<ConvexShapeBuilder>(new SphereShapeBuilder());
    // Names are matched case-sensitively, so "Box" lands here too; a caller must test the result
    // before calling build on it.
    return boost::shared_ptr<ConvexShapeBuilder>();
}

} // namespace physics
