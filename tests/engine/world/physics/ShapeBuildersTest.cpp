/*
 * Checks that shape script entries become the right Bullet collision shapes. buildConvex parses
 * script text, asks ConvexShapeBuilderFactory for the builder named by the entry's value, and
 * builds from that node. Each ConvexCase pairs such a script with a check that narrows the result
 * through as<> and compares its fields. The parameterised suite runs every case. The plain tests
 * pin the error texts for bad axes and wrong entry types, the exact set of kinds the factory
 * knows, and how CompoundShapeBuilder places its children.
 */
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include <btBulletCollisionCommon.h>
#include <gtest/gtest.h>

#include "engine/core/parser/Node.h"
#include "engine/core/parser/ScriptText.h"
#include "engine/world/physics/BoxShapeBuilder.h"
#include "engine/world/physics/CapsuleShapeBuilder.h"
#include "engine/world/physics/CompoundShapeBuilder.h"
#include "engine/world/physics/ConeShapeBuilder.h"
#include "engine/world/physics/ConvexShapeBuilderFactory.h"
#include "engine/world/physics/CylinderShapeBuilder.h"
#include "engine/world/physics/SphereShapeBuilder.h"
#include "harness/ErrorText.h"

using harness::errorOf;

namespace
{

// The first entry of a script.
boost::shared_ptr<parser::Node> entry(const std::string& text)
{
    // The text must hold at least one entry, since front() is taken without a check.
    return scriptTree(text)->children.front();
}

boost::shared_ptr<btConvexShape> buildConvex(const std::string& text)
{
    // For "shape sphere { radius 0.5 }" the node's value is "sphere", and that value selects the
    // builder.
    boost::shared_ptr<parser::Node> node = entry(text);
    boost::shared_ptr<physics::ConvexShapeBuilder> builder =
        physics::ConvexShapeBuilderFactory().create(node->getValue());
    // An unknown kind throws here, so the case fails with a message instead of calling through a
    // null builder.
    if (!builder)
        throw std::logic_error("no builder for " + node->getValue());
    return builder->build(node);
}

struct ConvexCase
{
    std::string script;
    // Runs gtest expectations on the built shape, which it receives only as btConvexShape and
    // narrows itself.
    std::function<void(btConvexShape&)> check;
};

// gtest calls this to print a failing parameter, so a report shows the case's script rather than
// raw bytes.
void PrintTo(const ConvexCase& convexCase, std::ostream* stream)
{
    *stream << convexCase.script;
}

template <class Shape>
Shape& as(btConvexShape& shape)
{
    // dynamic_cast also accepts subclasses, so as<btCylinderShape> would pass a btCylinderShapeX;
    // the default-axis cases therefore check the up axis as well.
    Shape* typed = dynamic_cast<Shape*>(&shape);
    // Throwing rather than returning a null reference makes a wrong kind fail the case cleanly.
    if (!typed)
        throw std::logic_error("unexpected shape kind");
    return *typed;
}

// Each kind is built once with its fields and once without them. An unrelated child such as mass
// leaves the radius at 0 and the half extents at zero, and a half_extents child that is not a
// vector entry also gives (0, 0, 0).
const std::vector<ConvexCase> convexCases = {
    {"shape sphere { radius 0.5 }",
     [](btConvexShape& shape) { EXPECT_EQ(as<btSphereShape>(shape).getRadius(), 0.5f); }},
    {"shape sphere { mass 2 }", [](btConvexShape& shape) { EXPECT_EQ(as<btSphereShape>(shape).getRadius(), 0); }},
    {"shape box { vector half_extents { x 1 y 2 z 3 } }",
     [](btConvexShape& shape) { EXPECT_EQ(as<btBoxShape>(shape).getHalfExtentsWithMargin(), btVector3(1, 2, 3)); }},
    {"shape box { half_extents null_vector }",
     [](btConvexShape& shape) { EXPECT_EQ(as<btBoxShape>(shape).getHalfExtentsWithMargin(), btVector3(0, 0, 0)); }},
    {"shape box { mass 2 }",
     [](btConvexShape& shape) { EXPECT_EQ(as<btBoxShape>(shape).getHalfExtentsWithMargin(), btVector3(0, 0, 0)); }},
    {"shape cylinder { vector half_extents { x 1 y 2 z 1 } }",
     [](btConvexShape& shape) {
         btCylinderShape& cylinder = as<btCylinderShape>(shape);
         // With no axis field the cylinder stands on index 1, the y axis.
         EXPECT_EQ(cylinder.getUpAxis(), 1);
         EXPECT_EQ(cylinder.getHalfExtentsWithMargin(), btVector3(1, 2, 1));
     }},
    {"shape cylinder { axis x }", [](btConvexShape& shape) { EXPECT_EQ(as<btCylinderShapeX>(shape).getUpAxis(), 0); }},
    {"shape cylinder { axis z }", [](btConvexShape& shape) { EXPECT_EQ(as<btCylinderShapeZ>(shape).getUpAxis(), 2); }},
    {"shape cone { radius 0.5 height 2 }",
     [](btConvexShape& shape) {
         btConeShape& cone = as<btConeShape>(shape);
         // Like the cylinder, a cone without an axis points along index 1.
         EXPECT_EQ(cone.getConeUpIndex(), 1);
         EXPECT_EQ(cone.getRadius(), 0.5f);
         EXPECT_EQ(cone.getHeight(), 2);
     }},
    {"shape cone { axis x }", [](btConvexShape& shape) { EXPECT_EQ(as<btConeShapeX>(shape).getConeUpIndex(), 0); }},
    {"shape cone { axis z }", [](btConvexShape& shape) { EXPECT_EQ(as<btConeShapeZ>(shape).getConeUpIndex(), 2); }},
    {"shape capsule { radius 0.3 height 1.4 }",
     [](btConvexShape& shape) {
         btCapsuleShape& capsule = as<btCapsuleShape>(shape);
         EXPECT_EQ(capsule.getUpAxis(), 1);
         // Neither 0.3 nor 0.7 is exact in float, so these compare within a few units in the last
         // place; height 1.4 must give half height 0.7.
         EXPECT_FLOAT_EQ(capsule.getRadius(), 0.3f);
         EXPECT_FLOAT_EQ(capsule.getHalfHeight(), 0.7f);
     }},
    {"shape capsule { axis x }", [](btConvexShape& shape) { EXPECT_EQ(as<btCapsuleShapeX>(shape).getUpAxis(), 0); }},
    {"shape capsule { axis z }", [](btConvexShape& shape) { EXPECT_EQ(as<btCapsuleShapeZ>(shape).getUpAxis(), 2); }},
};

class ConvexShapeEntry : public testing::TestWithParam<ConvexCase>
{
};

TEST_P(ConvexShapeEntry, BuildsTheKindWithItsFieldsOrDefaults)
{
    boost::shared_ptr<btConvexShape> shape = buildConvex(GetParam().script);
    // Stops before the check dereferences a null shape.
    ASSERT_TRUE(shape);
    GetParam().check(*shape);
}

INSTANTIATE_TEST_SUITE_P(ShapeBuilders, ConvexShapeEntry, testing::ValuesIn(convexCases));

// Axis names are case sensitive: X and Y fail just as w does. Each message names the builder's
// kind and quotes the rejected text.
TEST(ShapeBuilders, AnAxisOtherThanLowerCaseXYOrZFailsWithTheKindsText)
{
    EXPECT_EQ(errorOf([] { buildConvex("shape cylinder { axis X }"); }),
              "Cylinder shape axis invalid! (equal to \"X\")");
    EXPECT_EQ(errorOf([] { buildConvex("shape cone { axis w }"); }), "Cone shape axis invalid! (equal to \"w\")");
    EXPECT_EQ(errorOf([] { buildConvex("shape capsule { axis Y }"); }), "Capsule shape axis invalid! (equal to \"Y\")");
}

TEST(ShapeBuilders, OnlyShapeEntriesAreBuilt)
{
    // A builder used directly still checks the entry's type, here "shapes" instead of "shape".
    physics::SphereShapeBuilder builder;
    EXPECT_EQ(errorOf([&] { builder.build(entry("shapes sphere { radius 1 }")); }),
              "Shape script entries must have type equal to \"shape\"!");
}

TEST(ShapeBuilders, TheFactoryKnowsTheFiveConvexKindsExactly)
{
    physics::ConvexShapeBuilderFactory factory;
    EXPECT_TRUE(boost::dynamic_pointer_cast<physics::SphereShapeBuilder>(factory.create("sphere")));
    EXPECT_TRUE(boost::dynamic_pointer_cast<physics::BoxShapeBuilder>(factory.create("box")));
    EXPECT_TRUE(boost::dynamic_pointer_cast<physics::CylinderShapeBuilder>(factory.create("cylinder")));
    EXPECT_TRUE(boost::dynamic_pointer_cast<physics::ConeShapeBuilder>(factory.create("cone")));
    EXPECT_TRUE(boost::dynamic_pointer_cast<physics::CapsuleShapeBuilder>(factory.create("capsule")));
    // Compound and mesh kinds, a capitalised name and the empty string all give a null builder;
    // streaming the kind names the one that failed.
    for (const char* kind : {"compound", "triangle_mesh", "none", "Sphere", ""})
        EXPECT_FALSE(factory.create(kind)) << kind;
}

TEST(CompoundShapeBuilder, PlacesEachConvexChild)
{
    physics::CompoundShapeBuilder builder;
    // Children are convex shape entries with optional position and orientation fields.
    boost::shared_ptr<btCompoundShape> compound = builder.build(entry(R"(
        shape compound {
            shape box {
                vector half_extents { x 1 y 0.1 z 1 }
                vector position { x 0 y 2 z 0 }
                quaternion orientation { w 0 x 0 y 1 z 0 }
            }
            shape sphere { radius 0.5 }
        })"));
    ASSERT_EQ(compound->getNumChildShapes(), 2);
    // The compound is expected to carry a dynamic AABB tree.
    EXPECT_TRUE(compound->getDynamicAabbTree());

    ASSERT_TRUE(dynamic_cast<btBoxShape*>(compound->getChildShape(0)));
    EXPECT_EQ(compound->getChildTransform(0).getOrigin(), btVector3(0, 2, 0));
    // The script's w 0 x 0 y 1 z 0 becomes btQuaternion(0, 1, 0, 0), because Bullet's constructor
    // takes x, y, z, w in that order.
    EXPECT_EQ(compound->getChildTransform(0).getRotation(), btQuaternion(0, 1, 0, 0));

    // No placement: at the origin, unrotated.
    ASSERT_TRUE(dynamic_cast<btSphereShape*>(compound->getChildShape(1)));
    EXPECT_EQ(compound->getChildTransform(1).getOrigin(), btVector3(0, 0, 0));
    EXPECT_EQ(compound->getChildTransform(1).getRotation(), btQuaternion::getIdentity());
}

TEST(CompoundShapeBuilder, WithoutChildrenIsEmpty)
{
    physics::CompoundShapeBuilder builder;
    // A missing space before the brace still parses, and having no children yields an empty
    // compound rather than an error.
    EXPECT_EQ(builder.build(entry("shape compound{ }"))->getNumChildShapes(), 0);
}

TEST(CompoundShapeBuilder, RefusesChildrenThatAreNotConvexShapes)
{
    physics::CompoundShapeBuilder builder;
    // A nested compound is refused like any non-convex kind; the message lists the accepted kinds
    // alphabetically.
    EXPECT_EQ(errorOf([&] { builder.build(entry("shape compound { shape compound { shape sphere { radius 1 } } }")); }),
              "Compound shape child invalid! (equal to \"compound\", must be one of the following: box, capsule, "
              "cone, cylinder, sphere)");
    // A vector entry counts as a child too and is refused by its value.
    EXPECT_EQ(errorOf([&] { builder.build(entry("shape compound { vector position { x 1 } }")); }),
              "Compound shape child invalid! (equal to \"position\", must be one of the following: box, capsule, "
              "cone, cylinder, sphere)");
    // A child whose entry type is not shape fails the common entry-type check first.
    EXPECT_EQ(errorOf([&] { builder.build(entry("shape compound { child sphere { radius 1 } }")); }),
              "Shape script entries must have type equal to \"shape\"!");
}

} // namespace
