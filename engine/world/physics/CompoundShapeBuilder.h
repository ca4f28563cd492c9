#pragma once

#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <boost/shared_ptr.hpp>

#include "engine/core/utils/PointerList.h"
#include "engine/world/physics/ConvexShapeBuilderFactory.h"

namespace physics
{

// Builds "compound" shape entries out of placed convex children.
class CompoundShapeBuilder
{
public:
    CompoundShapeBuilder();
    virtual ~CompoundShapeBuilder() = default;

    boost::shared_ptr<btCompoundShape> build(boost::shared_ptr<parser::Node> node);

private:
    boost::shared_ptr<ConvexShapeBuilderFactory> factory;
    // A compound does not own its children: they live as long as this builder.
    utils::PointerList<btConvexShape> children;
};

} // namespace physics
