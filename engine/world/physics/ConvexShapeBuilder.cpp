/*
 * Every convex shape builder goes through build, which checks the entry's type before handing the
 * node to the subclass's parse.
 */
#include "engine/world/physics/ConvexShapeBuilder.h"

#include <stdexcept>

#include "engine/core/parser/Node.h"

namespace physics
{

boost::shared_ptr<btConvexShape> ConvexShapeBuilder::build(boost::shared_ptr<parser::Node> node)
{
    if (node->getType() != "shape")
        throw std::runtime_error("Shape script entries must have type equal to \"shape\"!");
    return parse(node);
}

} // namespace physics
