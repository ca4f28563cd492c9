/*
 * Builds a compound shape from a node whose children each name a convex kind. Each child is built
 * with the convex factory and placed by its position and orientation children. Every child shape
 * is also kept in the builder's list, because the compound takes only raw child pointers.
 */
#include "engine/world/physics/CompoundShapeBuilder.h"

#include <stdexcept>

#include "engine/core/algebra/QuaternionBuilder.h"
#include "engine/core/algebra/Vector3dBuilder.h"
#include "engine/core/parser/Node.h"
#include "engine/world/physics/Conversions.h"

namespace physics
{

CompoundShapeBuilder::CompoundShapeBuilder() : factory(new ConvexShapeBuilderFactory())
{
}

boost::shared_ptr<btCompoundShape> CompoundShapeBuilder::build(boost::shared_ptr<parser::Node> node)
{
    algebra::Vector3dBuilder vectorBuilder;
    algebra::QuaternionBuilder quaternionBuilder;
    // true turns on the compound's dynamic AABB tree.
    boost::shared_ptr<btCompoundShape> compound(new btCompoundShape(true));
    // A node with no children gives an empty compound.
    for (const boost::shared_ptr<parser::Node>& childNode : node->children)
    {
        const std::string kind = childNode->getValue();
        boost::shared_ptr<ConvexShapeBuilder> builder = factory->create(kind);
        // Triangle meshes and nested compounds have no convex builder, so they cannot be children.
        if (!builder)
            throw std::runtime_error("Compound shape child invalid! (equal to \"" + kind +
                                     "\", must be one of the following: box, capsule, cone, cylinder, sphere)");
        boost::shared_ptr<btConvexShape> child = builder->build(childNode);
        children.add(child);
        const algebra::Vector3d position = vectorBuilder.build(childNode->getChildByTypeOrValue("position", false));
        const algebra::Quaternion orientation =
            quaternionBuilder.build(childNode->getChildByTypeOrValue("orientation", false));
        compound->addChildShape(makeTransform(position, orientation), child.get());
    }
    return compound;
}

} // namespace physics
