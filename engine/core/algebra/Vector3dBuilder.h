#pragma once

#include <boost/shared_ptr.hpp>

#include "engine/core/algebra/Vector3d.h"

namespace parser
{
class Node;
}

namespace algebra
{

// Reads a vector field: "vector <field> { x .. y .. z .. }" or "<field> null_vector".
class Vector3dBuilder
{
public:
    virtual ~Vector3dBuilder() = default;

    // A missing node reads as (0, 0, 0).
    Vector3d build(boost::shared_ptr<parser::Node> node);
};

} // namespace algebra
