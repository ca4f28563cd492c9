#pragma once

#include <boost/shared_ptr.hpp>

#include "engine/core/algebra/Quaternion.h"

namespace parser
{
class Node;
}

namespace algebra
{

// Reads an orientation field: "quaternion <field> { w .. x .. y .. z .. }",
// "<field> identity_quaternion" or "<field> null_quaternion".
class QuaternionBuilder
{
public:
    virtual ~QuaternionBuilder() = default;

    // A missing node reads as the identity; the result is not normalised.
    Quaternion build(boost::shared_ptr<parser::Node> node);
};

} // namespace algebra
