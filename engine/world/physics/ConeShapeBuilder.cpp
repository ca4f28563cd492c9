/*
 * Reads a cone's radius, height and axis from a shape entry and returns the Bullet cone whose
 * height runs along that axis.
 */
#include "engine/world/physics/ConeShapeBuilder.h"

#include <stdexcept>

#include <BulletCollision/CollisionShapes/btConeShape.h>

#include "engine/core/parser/Node.h"

namespace physics
{

boost::shared_ptr<btConvexShape> ConeShapeBuilder::parse(boost::shared_ptr<parser::Node> node)
{
    const float radius = node->getFloatChild("radius", 0);
    const float height = node->getFloatChild("height", 0);
    const std::string axis = node->getStringChild("axis", "y");
    // The axis is compared exactly, so a value such as "Y" or "up" reaches the throw instead of
    // falling back to y.
    if (axis == "x")
        return boost::shared_ptr<btConvexShape>(new btConeShapeX(radius, height));
    if (axis == "y")
        return boost::shared_ptr<btConvexShape>(new btConeShape(radius, height));
    if (axis == "z")
        return boost::shared_ptr<btConvexShape>(new btConeShapeZ(radius, height));
    throw std::runtime_error("Cone shape axis invalid! (equal to \"" + axis + "\")");
}

} // namespace physics
