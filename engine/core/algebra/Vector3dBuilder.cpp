/*
 * Turns a parsed script node into a Vector3d: no node or a null_vector value gives zero, any type
 * other than vector throws, and missing coordinates read 0.
 */
#include "engine/core/algebra/Vector3dBuilder.h"

#include <stdexcept>

#include "engine/core/parser/Node.h"

namespace algebra
{

Vector3d Vector3dBuilder::build(boost::shared_ptr<parser::Node> node)
{
    if (!node || node->getValue() == "null_vector")
        return Vector3d::ZERO;
    if (node->getType() != "vector")
        throw std::runtime_error("Vector script entries must have type equal to \"vector\"!");
    return Vector3d(node->getFloatChild("x", 0), node->getFloatChild("y", 0), node->getFloatChild("z", 0));
}

} // namespace algebra
