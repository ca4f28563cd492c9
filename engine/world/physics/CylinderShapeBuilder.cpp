/*
 * Builds a Bullet cylinder from a shape entry's half extents vector and axis name.
 */
#include "engine/world/physics/CylinderShapeBuilder.h"

#include <stdexcept>

#include <BulletCollision/CollisionShapes/btCylinderShape.h>

#include "engine/core/algebra/Vector3dBuilder.h"
#include "engine/core/parser/Node.h"
#include "engine/world/physics/Conversions.h"

namespace physics
{

boost::shared_ptr<btConvexShape> CylinderShapeBuilder::parse(boost::shared_ptr<parser::Node> node)
{
    algebra::Vector3dBuilder vectorBuilder;
    // The vector is passed to Bullet whole: the component along the chosen axis is the half
    // height, e.g. for axis y the y component is the half height and x the radius.
    const btVector3 halfExtents = toBtVector3(vectorBuilder.build(node->getChildByTypeOrValue("half_extents", false)));
    const std::string axis = node->getStringChild("axis", "y");
    if (axis == "x")
        return boost::shared_ptr<btConvexShape>(new btCylinderShapeX(halfExtents));
    if (axis == "y")
        return boost::shared_ptr<btConvexShape>(new btCylinderShape(halfExtents));
    if (axis == "z")
        return boost::shared_ptr<btConvexShape>(new btCylinderShapeZ(halfExtents));
    throw std::runtime_error("Cylinder shape axis invalid! (equal to \"" + axis + "\")");
}

} // namespace physics
