/*
 * Tests the camera helpers against the fixture's actor. CameraRotator turns the camera by yaw and
 * pitch, clamps the pitch and turns the actor toward the camera's heading. CameraController turns
 * motion counts into rotations, and BoneCameraPositioner pins the camera to a bone. The fixture
 * reads the camera's direction back as heading and elevation, and look sets a direction from those
 * two angles, so tests state angles rather than vectors.
 */
#include <cmath>
#include <ostream>

#include <OgreCamera.h>
#include <OgreSceneManager.h>
#include <gtest/gtest.h>

#include "engine/world/generic_character/CharacterFixture.h"
#include "engine/world/generic_game/BoneCameraPositioner.h"
#include "engine/world/generic_game/CameraController.h"
#include "engine/world/generic_game/CameraRotator.h"
#include "engine/world/generic_game/Conversions.h"

using generic_game::toVector3d;

namespace
{

// Radians per degree.
const float DEGREE = 3.14159265f / 180;

// The puppet faces +z, its left is +x; the camera starts along its facing.
class CameraTest : public CharacterFixture
{
protected:
    CameraTest() : camera(ogre->sceneManager->createCamera("camera")) {}
    ~CameraTest() override { ogre->sceneManager->destroyCamera(camera); }

    algebra::Vector3d direction() const { return toVector3d(camera->getDirection()); }
    // The direction has unit length, so its y is the sine of the angle above the horizontal.
    float elevation() const { return std::asin(direction().getY()); }
    // Positive to the left of +z.
    float heading() const { return std::atan2(direction().getX(), direction().getZ()); }

    // Inverse of heading() and elevation(): heading 0.3 and elevation 0 give (sin 0.3, 0, cos
    // 0.3).
    void look(float headingAngle, float elevationAngle)
    {
        camera->setDirection(std::cos(elevationAngle) * std::sin(headingAngle), std::sin(elevationAngle),
                             std::cos(elevationAngle) * std::cos(headingAngle));
    }

    static void expectNear(const algebra::Vector3d& expected, const algebra::Vector3d& actual)
    {
        EXPECT_NEAR(expected.getX(), actual.getX(), 1e-4f);
        EXPECT_NEAR(expected.getY(), actual.getY(), 1e-4f);
        EXPECT_NEAR(expected.getZ(), actual.getZ(), 1e-4f);
    }

    Ogre::Camera* camera;
};

struct Pitch
{
    float startDegrees;
    float requested; // radians
    float endDegrees;
};

std::ostream& operator<<(std::ostream& out, const Pitch& p)
{
    return out << p.startDegrees << "° + " << p.requested << " rad";
}

// With an 80° limit, 75° + 10° would be 85° and stops at 80; -75° - 10° stops at -80; 79° + 10°
// stops at 80.
const Pitch PITCHES[] = {
    {75, 10 * DEGREE, 80},   // only up to the limit
    {75, -10 * DEGREE, 65},  // away from it in full
    {-75, -10 * DEGREE, -80},
    {0, 30 * DEGREE, 30},
    {79, 10 * DEGREE, 80},
    {20, 0.0001f, 20},       // too small to count
};

class PitchTest : public CameraTest, public testing::WithParamInterface<Pitch>
{
};

} // namespace

TEST_P(PitchTest, ThePitchStopsAtTheLimit)
{
    // The limit is given in degrees and read back in radians.
    generic_game::CameraRotator rotator(camera, actor, 80);
    EXPECT_NEAR(80 * DEGREE, rotator.getMaxPitch(), 1e-6f);
    // A heading of 0.3 shows that pitching leaves the heading alone.
    look(0.3f, GetParam().startDegrees * DEGREE);
    rotator.rotate(0, GetParam().requested);
    EXPECT_NEAR(GetParam().endDegrees * DEGREE, elevation(), 1e-4f);
    EXPECT_NEAR(0.3f, heading(), 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Pitches, PitchTest, testing::ValuesIn(PITCHES));

TEST_F(CameraTest, TheRotatorYawsAboutTheVerticalAndTurnsTheActorToTheHeading)
{
    // A quaternion with w = cos 0.2 and y = sin 0.2 turns by twice 0.2 about the vertical.
    actor->setOrientation(algebra::Quaternion(std::cos(0.2f), 0, std::sin(0.2f), 0)); // 0.4 rad left
    // Built on the turned actor, the camera starts along the actor's facing and level.
    generic_game::CameraRotator rotator(camera, actor, 80);
    EXPECT_NEAR(0.4f, heading(), 1e-4f);
    EXPECT_NEAR(0, elevation(), 1e-4f);

    look(0.4f, 30 * DEGREE);
    // Yaw 0.5 adds to the heading, 0.4 + 0.5 = 0.9; the tiny pitch is dropped and 30° is kept.
    rotator.rotate(0.5f, 0.00005f);
    EXPECT_NEAR(0.9f, heading(), 1e-4f);
    EXPECT_NEAR(30 * DEGREE, elevation(), 1e-4f);

    // The actor gets there over a tenth of a second, upright.
    actor->update(0.05f);
    // Halfway through, the actor's heading is still short of 0.9.
    EXPECT_LT(std::atan2(actor->getDirection().getX(), actor->getDirection().getZ()), 0.85f);
    actor->update(0.05f);
    expectNear(algebra::Vector3d(std::sin(0.9f), 0, std::cos(0.9f)), actor->getDirection());
    // The actor takes only the heading, not the camera's 30° pitch.
    expectNear(algebra::Vector3d::UNIT_Y, actor->getOrientation().yAxis());
}

struct Look
{
    bool invertX;
    bool invertY;
    bool enabled;
    int dx;
    int dy;
    float heading;
    float elevation;
};

std::ostream& operator<<(std::ostream& out, const Look& l)
{
    return out << "(" << l.dx << ", " << l.dy << ") invert " << l.invertX << l.invertY << " enabled " << l.enabled;
}

// 0.005 radians a count.
const Look LOOKS[] = {
    {false, false, true, 100, 0, -0.5f, 0},  // right
    {true, false, true, 100, 0, 0.5f, 0},    // inverted: left
    {false, false, true, 0, 100, 0, -0.5f},  // down
    {false, true, true, 0, 100, 0, 0.5f},    // inverted: up
    {false, false, true, -40, -60, 0.2f, 0.3f},
    {false, false, false, 100, 100, 0, 0},   // disabled
};

class LookTest : public CameraTest, public testing::WithParamInterface<Look>
{
};

TEST_P(LookTest, MotionCountsTurnTheCameraBySensitivityTimesMultiplier)
{
    const Look& look = GetParam();
    boost::shared_ptr<generic_game::CameraRotator> rotator(new generic_game::CameraRotator(camera, actor, 80));
    // Sensitivity 0.01 times multiplier 0.5 gives 0.005 radians a count. So 100 counts turn 0.5,
    // positive dx to the right (negative heading) and positive dy down, and (-40, -60) gives 0.2
    // left and 0.3 up.
    generic_game::CameraController controller(rotator, 0.01f, 0.5f, look.invertX, look.invertY);
    controller.setEnabled(look.enabled);
    int rotations = 0;
    controller.connectRotated([&] { ++rotations; });
    controller.rotate(look.dx, look.dy);
    EXPECT_NEAR(look.heading, heading(), 1e-4f);
    EXPECT_NEAR(look.elevation, elevation(), 1e-4f);
    // The rotated signal fires once per rotate call in every row, disabled included.
    EXPECT_EQ(1, rotations);
    EXPECT_TRUE(controller.update(0.1f)); // no devices: no motion
    EXPECT_NEAR(look.heading, heading(), 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Looks, LookTest, testing::ValuesIn(LOOKS));

TEST_F(CameraTest, APositionerKeepsTheCameraAtTheBonePlusTheOffsetInTheBonesFrame)
{
    Ogre::Bone* bone = actor->getBone("bn_camera");
    const Ogre::Quaternion kept(Ogre::Radian(1), Ogre::Vector3::UNIT_X);
    camera->setOrientation(kept);
    generic_game::BoneCameraPositioner positioner(camera, actor, algebra::Vector3d(0.2f, 0, 0.1f), bone, false);

    // Turned a quarter to the left, the bone's left is -z and its front +x.
    actor->setOrientation(algebra::Quaternion(std::cos(0.7853982f), 0, std::sin(0.7853982f), 0));
    actor->moveTo(algebra::Vector3d(3, 1, 0), -1);
    const algebra::Vector3d bonePosition = actor->getBoneWorldPosition(bone);
    // The offset's x of 0.2 to the bone's left becomes -z, and its z of 0.1 to the front becomes
    // +x: (0.1, 0, -0.2).
    expectNear(bonePosition + algebra::Vector3d(0.1f, 0, -0.2f), toVector3d(camera->getPosition()));
    // Built with turning off, the positioner leaves the camera's orientation as set.
    EXPECT_TRUE(kept.equals(camera->getOrientation(), Ogre::Radian(1e-4f)));

    positioner.stop();
    EXPECT_TRUE(positioner.isStopped());
    actor->moveTo(algebra::Vector3d(-3, 1, 0), -1);
    // Once stopped, moving the actor leaves the camera where it was.
    expectNear(bonePosition + algebra::Vector3d(0.1f, 0, -0.2f), toVector3d(camera->getPosition()));
}

TEST_F(CameraTest, ATurningPositionerLooksWhereTheBoneFaces)
{
    Ogre::Bone* bone = actor->getBone("bn_camera");
    generic_game::BoneCameraPositioner positioner(camera, actor, algebra::Vector3d(0, 0, 0.1f), bone, true);
    actor->update(DT);
    // Unturned, the bone faces +z with +y up, and the camera takes that direction.
    expectNear(algebra::Vector3d::UNIT_Z, direction());
    expectNear(algebra::Vector3d::UNIT_Y, toVector3d(camera->getUp()));

    actor->setOrientation(algebra::Quaternion(std::cos(0.3f), 0, std::sin(0.3f), 0));
    // A half-angle of 0.3 turns the actor by 0.6, and the camera follows with no update call.
    expectNear(algebra::Vector3d(std::sin(0.6f), 0, std::cos(0.6f)), direction());
    // The camera sits 0.1 ahead of the bone along its facing, the offset's z.
    expectNear(actor->getBoneWorldPosition(bone) + 0.1f * direction(), toVector3d(camera->getPosition()));
}
