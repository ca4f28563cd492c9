/*
 * Checks the algebra types against small worked numbers: vector normalising, cross product and
 * slerp; scalar sign, smoothstep and lerp; quaternion axes, rotation, product, rebuilding from
 * axes and nlerp; and the Interpolator template stepping over time for floats, vectors and
 * quaternions. The helpers build rotations about y and compare values component by component
 * within 1e-5. One comparison treats q and -q as equal.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/algebra/Interpolator.h"
#include "engine/core/algebra/Quaternion.h"
#include "engine/core/algebra/Scalar.h"
#include "engine/core/algebra/Vector3d.h"

using algebra::Quaternion;
using algebra::Vector3d;

namespace
{

const float PI = 3.14159265f;

// Unit quaternion with w = cos(θ/2) and y = sin(θ/2). For example, PI/2 gives about (0.7071, 0,
// 0.7071, 0).
Quaternion aboutY(float radians)
{
    return Quaternion(std::cos(radians / 2), 0, std::sin(radians / 2), 0);
}

void expectNear(const Vector3d& actual, const Vector3d& expected)
{
    EXPECT_NEAR(actual.getX(), expected.getX(), 1e-5f);
    EXPECT_NEAR(actual.getY(), expected.getY(), 1e-5f);
    EXPECT_NEAR(actual.getZ(), expected.getZ(), 1e-5f);
}

void expectNear(const Quaternion& actual, const Quaternion& expected)
{
    EXPECT_NEAR(actual.getW(), expected.getW(), 1e-5f);
    EXPECT_NEAR(actual.getX(), expected.getX(), 1e-5f);
    EXPECT_NEAR(actual.getY(), expected.getY(), 1e-5f);
    EXPECT_NEAR(actual.getZ(), expected.getZ(), 1e-5f);
}

// q or -q: both are the same rotation.
void expectSameRotation(const Quaternion& actual, const Quaternion& expected)
{
    // A negative dot product means actual lies in the opposite hemisphere, so it is negated before
    // the component-wise check.
    expectNear(algebra::dot(actual, expected) < 0 ? -1.0f * actual : actual, expected);
}

} // namespace

TEST(Vector3d, ZeroLengthNormalisesToZero)
{
    Vector3d zero;
    zero.normalise();
    EXPECT_EQ(zero, Vector3d::ZERO);
    // A 3-4-5 triangle: the length is 5, so the unit vector is (0.6, 0, 0.8).
    expectNear(algebra::normalised(Vector3d(3, 0, 4)), Vector3d(0.6f, 0, 0.8f));
    // The 7 in y does not count: sqrt(3² + 4²) = 5.
    EXPECT_FLOAT_EQ(Vector3d(3, 7, 4).horizontalLength(), 5);
}

TEST(Vector3d, CrossFollowsTheRightHand)
{
    EXPECT_EQ(algebra::cross(Vector3d::UNIT_X, Vector3d::UNIT_Y), Vector3d::UNIT_Z);
    EXPECT_EQ(algebra::cross(Vector3d::UNIT_Y, Vector3d::UNIT_Z), Vector3d::UNIT_X);
    // Halfway along the unit arc from x to z is 45°, so both x and z are sqrt(0.5).
    expectNear(algebra::slerp(Vector3d::UNIT_X, Vector3d::UNIT_Z, 0.5f),
               Vector3d(std::sqrt(0.5f), 0, std::sqrt(0.5f)));
}

TEST(Scalar, SignSmoothstepAndLerp)
{
    // Zero counts as positive.
    EXPECT_EQ(algebra::sign(0), 1);
    EXPECT_EQ(algebra::sign(-0.5f), -1);
    EXPECT_FLOAT_EQ(algebra::smoothstep(0, 1, 0.5f), 0.5f);
    EXPECT_EQ(algebra::smoothstep(0, 1, 0), 0);
    EXPECT_EQ(algebra::smoothstep(0, 1, 1), 1);
    // t = 0.5 / 2 = 0.25, and 3t² − 2t³ = 0.1875 − 0.03125 = 0.15625.
    EXPECT_FLOAT_EQ(algebra::smoothstep(0, 2, 0.5f), 0.15625f);
    EXPECT_FLOAT_EQ(algebra::lerp(2.0f, 4.0f, 0.25f), 2.5f);
}

TEST(Quaternion, IdentityAxesAndZeroNormalise)
{
    EXPECT_EQ(Quaternion::IDENTITY.xAxis(), Vector3d::UNIT_X);
    EXPECT_EQ(Quaternion::IDENTITY.yAxis(), Vector3d::UNIT_Y);
    EXPECT_EQ(Quaternion::IDENTITY.zAxis(), Vector3d::UNIT_Z);
    Quaternion zero = Quaternion::ZERO;
    zero.normalise();
    EXPECT_EQ(zero, Quaternion::ZERO);
    // Facing along z gives no rotation.
    EXPECT_EQ(Quaternion(Vector3d::UNIT_Z), Quaternion::IDENTITY);
}

TEST(Quaternion, RotationAndProduct)
{
    // A quarter turn about y takes the facing direction z to x.
    const Quaternion quarter = aboutY(PI / 2);
    expectNear(quarter * Vector3d::UNIT_Z, Vector3d::UNIT_X);
    expectNear(quarter.zAxis(), Vector3d::UNIT_X);
    // Two quarter turns about y compose to a half turn.
    expectNear(quarter * quarter, aboutY(PI));
    // The conjugate undoes the rotation of a unit quaternion.
    expectNear(quarter * algebra::conjugate(quarter), Quaternion::IDENTITY);
    // Facing along x is that same quarter turn.
    expectNear(Quaternion(Vector3d::UNIT_X), quarter);
}

TEST(Quaternion, AxesOfAUnitQuaternionRebuildIt)
{
    // Covers the positive-trace branch and each largest-diagonal branch.
    const Quaternion cases[] = {
        aboutY(0.3f),
        Quaternion(0.1f, 0.9f, 0.3f, 0.2f),
        Quaternion(0.1f, 0.2f, 0.9f, 0.3f),
        Quaternion(0.1f, 0.3f, 0.2f, 0.9f),
        aboutY(PI),
    };
    for (Quaternion q : cases)
    {
        q.normalise();
        // The quaternion is rebuilt from its own three axes, and the result may come back with the
        // opposite sign.
        expectSameRotation(Quaternion(q.xAxis(), q.yAxis(), q.zAxis()), q);
    }
}

TEST(Quaternion, NlerpTakesTheShorterArc)
{
    const Quaternion q = aboutY(1.0f);
    // q and -q are the same rotation, so the halfway point stays q instead of passing near zero.
    expectNear(algebra::nlerp(q, -1.0f * q, 0.5f), q);
    expectNear(algebra::nlerp(Quaternion::IDENTITY, aboutY(PI / 2), 0.5f), aboutY(PI / 4));
}

TEST(Interpolator, DurationTwoInQuarterSteps)
{
    algebra::Interpolator<float> interpolator;
    EXPECT_FALSE(interpolator.isRunning());
    // From 0 to 8 over a duration of 2: each 0.5 step adds a quarter, giving 2, 4, 6, 8.
    interpolator.start(0, 8, 2);
    EXPECT_FLOAT_EQ(interpolator.update(0.5f), 2);
    EXPECT_FLOAT_EQ(interpolator.update(0.5f), 4);
    EXPECT_FLOAT_EQ(interpolator.update(0.5f), 6);
    EXPECT_TRUE(interpolator.isRunning());
    // The final step lands exactly on the target and ends the run.
    EXPECT_EQ(interpolator.update(0.5f), 8);
    EXPECT_FALSE(interpolator.isRunning());
}

TEST(Interpolator, DurationZeroYieldsTheTargetAtOnce)
{
    algebra::Interpolator<Vector3d> vectors;
    vectors.start(Vector3d::ZERO, Vector3d(1, 2, 3), 0);
    // With duration 0, even a zero time step yields the target.
    EXPECT_EQ(vectors.update(0), Vector3d(1, 2, 3));
    EXPECT_FALSE(vectors.isRunning());

    algebra::Interpolator<Quaternion> turns;
    turns.start(Quaternion::IDENTITY, aboutY(PI / 2), 1);
    // Half of a one-unit quarter turn is an eighth turn.
    expectNear(turns.update(0.5f), aboutY(PI / 4));
    turns.stop();
    EXPECT_FALSE(turns.isRunning());
}
