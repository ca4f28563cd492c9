/*
 * Declares the convex-shape builder that reads a sphere from its entry's radius.
 */
#pragma once

#include "engine/world/physics/ConvexShapeBuilder.h"

namespace physics
{

class SphereShapeBuilder : public ConvexShapeBuilder
{
protected:
    boost::shared_ptr<btConvexShape> parse(boost::shared_ptr<parser::Node> node) override;
};

} // namespace physics
