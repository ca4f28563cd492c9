#pragma once

#include <boost/shared_ptr.hpp>

#include "engine/world/animations/AnimationData.h"

namespace parser
{
class Node;
}

namespace animations
{

// Reads an "animation" entry of an object or actor description.
class AnimationBuilder
{
public:
    virtual ~AnimationBuilder() = default;

    boost::shared_ptr<AnimationData> build(boost::shared_ptr<parser::Node> node);
};

} // namespace animations
