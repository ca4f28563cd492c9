/*
 * Turns a parsed shape entry into a sphere collision shape sized by its radius child.
 */
#include "engine/world/physics/SphereShapeBuilder.h"

#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include "engine/core/parser/Node.h"

namespace physics
{

boost::shared_ptr<btConvexShape> SphereShapeBuilder::parse(boost::shared_ptr<parser::Node> node)
{
    // A missing radius falls back to 0.
    return boost::shared_ptr<btConvexShape>(new btSphereShape(node->getFloatChild("radius", 0)));
}

} // namespace physics
