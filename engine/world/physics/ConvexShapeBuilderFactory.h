#pragma once

#include <string>

#include <boost/shared_ptr.hpp>

#include "engine/world/physics/ConvexShapeBuilder.h"

namespace physics
{

// Picks the builder for a convex shape kind.
class ConvexShapeBuilderFactory
{
public:
    virtual ~ConvexShapeBuilderFactory() = default;

    // An empty pointer for anything but the five convex kinds, spelled exactly.
    boost::shared_ptr<ConvexShapeBuilder> create(const std::string& kind);
};

} // namespace physics
