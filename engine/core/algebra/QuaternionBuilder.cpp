/*
 * Turns a parse node into a quaternion. A null node and the two named values give constants;
 * otherwise the type must be "quaternion", and any missing component defaults to the identity's.
 */
#include "engine/core/algebra/QuaternionBuilder.h"

#include <stdexcept>

#include "engine/core/parser/Node.h"

namespace algebra
{

Quaternion QuaternionBuilder::build(boost::shared_ptr<parser::Node> node)
{
    if (!node)
        return Quaternion::IDENTITY;
    std::string value = node->getValue();
    if (value == "identity_quaternion")
        return Quaternion::IDENTITY;
    if (value == "null_quaternion")
        return Quaternion::ZERO;
    if (node->getType() != "quaternion")
        throw std::runtime_error("Quaternion script entries must have type equal to \"quaternion\"!");
    return Quaternion(node->getFloatChild("w", 1), node->getFloatChild("x", 0),
                      node->getFloatChild("y", 0), node->getFloatChild("z", 0));
}

} // namespace algebra
