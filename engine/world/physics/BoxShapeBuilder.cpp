/*
 * Builds a box shape from a node's half_extents child, read as a vector.
 */
#include "engine/world/physics/BoxShapeBuilder.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>

#include "engine/core/algebra/Vector3dBuilder.h"
#include "engine/core/parser/Node.h"
#include "engine/world/physics/Conversions.h"

namespace physics
{

boost::shared_ptr<btConvexShape> BoxShapeBuilder::parse(boost::shared_ptr<parser::Node> node)
{
    algebra::Vector3dBuilder vectorBuilder;
    // These are half extents: a value of 1, 2, 3 gives a box 2 by 4 by 6.
    const algebra::Vector3d halfExtents = vectorBuilder.build(node->getChildByTypeOrValue("half_extents", false));
    return boost::shared_ptr<btConvexShape>(new btBoxShape(toBtVector3(halfExtents)));
}

} // namespace physics
