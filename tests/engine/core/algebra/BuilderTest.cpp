/*
 * Parses one script entry and passes its fields to the vector and quaternion builders. It checks
 * the values read, the named constants, the defaults for a missing field, and the error raised for
 * a field whose type word is not vector or quaternion. The fixture parses ENTRY anew for each
 * test, and field() picks a child of the entry by its type or value.
 */
#include <stdexcept>

#include <gtest/gtest.h>

#include "engine/core/algebra/QuaternionBuilder.h"
#include "engine/core/algebra/Vector3dBuilder.h"
#include "engine/core/parser/ScriptText.h"

using algebra::Quaternion;
using algebra::Vector3d;

namespace
{

// Fields either give a type word, a name and components, or give a name and a named constant.
// target and turn give a name and braces without the type word.
const char* const ENTRY = R"(
entry {
    vector position { x 1 y -2.5 }
    spawn null_vector
    quaternion orientation { x 0.5 }
    facing identity_quaternion
    gone null_quaternion
    target { x 1 }
    turn { w 2 }
}
)";

class ScriptBuilders : public testing::Test
{
protected:
    boost::shared_ptr<parser::Node> field(const char* name)
    {
        return entry->getChildByTypeOrValue(name, false);
    }

    boost::shared_ptr<parser::Node> entry = scriptTree(ENTRY)->getChild("entry", true);
    algebra::Vector3dBuilder vectors;
    algebra::QuaternionBuilder quaternions;
};

} // namespace

TEST_F(ScriptBuilders, VectorFields)
{
    // Components left out are 0, so the missing z reads as 0.
    EXPECT_EQ(vectors.build(field("position")), Vector3d(1, -2.5f, 0));
    EXPECT_EQ(vectors.build(field("spawn")), Vector3d::ZERO);
    // A missing field yields ZERO for vectors but IDENTITY for quaternions.
    EXPECT_EQ(vectors.build(field("missing")), Vector3d::ZERO);
    try
    {
        // A node without the "vector" type throws a runtime_error with this exact message.
        vectors.build(field("target"));
        FAIL() << "a field of its own type was accepted";
    }
    catch (const std::runtime_error& error)
    {
        EXPECT_STREQ(error.what(), "Vector script entries must have type equal to \"vector\"!");
    }
}

TEST_F(ScriptBuilders, QuaternionFields)
{
    // Only x is given: w defaults to 1 and the result is not normalised.
    EXPECT_EQ(quaternions.build(field("orientation")), Quaternion(1, 0.5f, 0, 0));
    EXPECT_EQ(quaternions.build(field("facing")), Quaternion::IDENTITY);
    EXPECT_EQ(quaternions.build(field("gone")), Quaternion::ZERO);
    EXPECT_EQ(quaternions.build(field("missing")), Quaternion::IDENTITY);
    try
    {
        quaternions.build(field("turn"));
        FAIL() << "a field of its own type was accepted";
    }
    catch (const std::runtime_error& error)
    {
        EXPECT_STREQ(error.what(), "Quaternion script entries must have type equal to \"quaternion\"!");
    }
}
