/*
 * Builds a capsule along the x, y or z axis from radius, height and axis children.
 */
#include "engine/world/physics/CapsuleShapeBuilder.h"

#include <stdexcept>

#include <BulletCollision/CollisionShapes/btCapsuleShape.h>

#include "engine/core/parser/Node.h"

namespace physics
{

boost::shared_ptr<btConvexShape> CapsuleShapeBuilder::parse(boost::shared_ptr<parser::Node> node)
{
    // A missing radius or height defaults to 0.
    const float radius = node->getFloatChild("radius", 0);
    const float height = node->getFloatChild("height", 0);
    // The axis defaults to y. Any value other than x, y or z falls through to the throw, which
    // names the bad value.
    const std::string axis = node->getStringChild("axis", "y");
    if (axis == "x")
        return boost::shared_ptr<btConvexShape>(new btCapsuleShapeX(radius, height));
    if (axis == "y")
        return boost::shared_ptr<btConvexShape>(new btCapsuleShape(radius, height));
    if (axis == "z")
        return boost::shared_ptr<btConvexShape>(new btCapsuleShapeZ(radius, height));
    throw std::runtime_error("Capsule shape axis invalid! (equal to \"" + axis + "\")");
}

} // namespace physics
