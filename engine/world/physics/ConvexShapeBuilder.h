#pragma once

#include <BulletCollision/CollisionShapes/btConvexShape.h>
#include <boost/shared_ptr.hpp>

namespace parser
{
class Node;
}

namespace physics
{

// Turns a "shape" script entry of one convex kind into a collision shape.
class ConvexShapeBuilder
{
public:
    virtual ~ConvexShapeBuilder() = default;

    // Refuses any entry whose type is not "shape".
    boost::shared_ptr<btConvexShape> build(boost::shared_ptr<parser::Node> node);

protected:
    virtual boost::shared_ptr<btConvexShape> parse(boost::shared_ptr<parser::Node> node) = 0;
};

} // namespace physics
