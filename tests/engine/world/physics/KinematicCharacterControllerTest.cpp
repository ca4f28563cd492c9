/*
 * Drives the engine's KinematicCharacterController in a private BulletWorld and checks where a
 * capsule-shaped character ends up. Character wraps one controller: it places the ghost object,
 * adds it to the world in group 32 with mask -1, and registers the controller as an action so that
 * stepping the world moves it. Its destructor undoes both. The table-driven scenarios build a
 * scene, set a walk velocity, run 1/60 s frames, then check the end position and ground state. The
 * standalone tests often call updateAction directly to pin down timing, jumping, the fall-speed
 * cap, push-out, deactivation and filter masks.
 */
#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/world/physics/Conversions.h"
#include "engine/world/physics/KinematicCharacterController.h"
#include "engine/world/physics/BulletWorld.h"

using physics::KinematicCharacterController;

namespace
{

// The game's actors: a capsule 2.0 high standing on its centre.
const float RADIUS = 0.3f;
const float HALF_HEIGHT = 1.0f;
const float STEP_HEIGHT = 0.35f;
const float JUMP_SPEED = 6;
const float GRAVITY = 19.6f;
const float MAX_SLOPE = 44;
const float DEG = 3.14159265f / 180;

class Character
{
public:
    // The capsule has radius 0.3 and a cylinder 2 * (1.0 - 0.3) = 1.4 long, so it is 1.4 + 2 * 0.3
    // = 2.0 from end to end.
    Character(BulletWorld& world, const btVector3& position)
        : world(world),
          shape(new btCapsuleShape(RADIUS, 2 * (HALF_HEIGHT - RADIUS))),
          controller(new KinematicCharacterController(world.world, shape, STEP_HEIGHT, JUMP_SPEED, GRAVITY,
                                                      MAX_SLOPE))
    {
        // The ghost is placed before it enters the world, so its broadphase entry starts at the
        // given position.
        place(position);
        world.world->addCollisionObject(controller->getGhostObject().get(), 32, -1);
        world.world->addAction(controller.get());
    }

    // The action and the ghost leave the world before the controller and the shape are destroyed.
    ~Character()
    {
        world.world->removeAction(controller.get());
        world.world->removeCollisionObject(controller->getGhostObject().get());
    }

    void place(const btVector3& position)
    {
        controller->getGhostObject()->getWorldTransform().setOrigin(position);
    }

    btVector3 position() const { return controller->getGhostObject()->getWorldTransform().getOrigin(); }

    // This is a reference, so the BulletWorld must outlive the Character; the tests declare the
    // world first.
    BulletWorld& world;
    boost::shared_ptr<btConvexShape> shape;
    boost::shared_ptr<KinematicCharacterController> controller;
};

// The floor's top is at y = 0.
void floor(BulletWorld& world)
{
    // The box is 0.5 high on each side of its centre at -0.5, so it spans y = -1 to 0.
    world.addBox(btVector3(50, 0.5f, 50), btVector3(0, -0.5f, 0));
}

// A slab from x = 2 on, rising from the floor to a height.
void slab(BulletWorld& world, float height)
{
    floor(world);
    // The slab is 10 wide on each side of x = 12, so it spans x = 2 to 22, and it rises from y = 0
    // to the given height.
    world.addBox(btVector3(10, height / 2, 10), btVector3(12, height / 2, 0));
}

// Ground through the origin that falls towards -x at an angle in degrees.
void slope(BulletWorld& world, float degrees)
{
    // A positive turn about +z lifts the +x side, so the tilted top falls towards -x.
    world.addBox(btVector3(20, 0.5f, 20), btVector3(0, -0.5f, 0), btVector3(0, 0, 1), degrees * DEG);
}

// Each table row holds a scene builder, a start position, a walk velocity, a frame count and the
// checks run on the end position and the controller.
struct Scenario
{
    std::string name;
    std::function<void(BulletWorld&)> build;
    btVector3 start;
    algebra::Vector3d walk;
    int frames;
    std::function<void(const btVector3& end, KinematicCharacterController&)> check;
};

// On ground at y = 0, the capsule's centre sits its half height above the ground.
const float standing = HALF_HEIGHT;

std::vector<Scenario> scenarios()
{
    return {
        {"StandsOnFlatGround", floor, btVector3(0, standing, 0), algebra::Vector3d(0, 0, 0), 60,
         [](const btVector3& end, KinematicCharacterController& controller) {
             EXPECT_NEAR(end.y(), standing, 0.01f);
             EXPECT_NEAR(end.x(), 0, 1e-5f);
             EXPECT_TRUE(controller.onGround());
         }},
        {"WalksOnFlatGround", floor, btVector3(0, standing, 0), algebra::Vector3d(3, 0, 0), 120,
         [](const btVector3& end, KinematicCharacterController& controller) {
             // Two seconds at 3 per second, less the first frames' smoothing.
             EXPECT_NEAR(end.x(), 6, 0.2f);
             EXPECT_NEAR(end.y(), standing, 0.01f);
             EXPECT_TRUE(controller.onGround());
         }},
        // The capsule's round foot meets a sharp edge first at a steep angle,
        // so a walk climbs low steps and a run higher ones.
        {"ClimbsALowStepWhileWalking", [](BulletWorld& world) { slab(world, 0.15f); },
         btVector3(0, standing, 0), algebra::Vector3d(3, 0, 0), 120,
         [](const btVector3& end, KinematicCharacterController& controller) {
             EXPECT_GT(end.x(), 4);
             // The character ends on the slab's top at 0.15, one standing height above it.
             EXPECT_NEAR(end.y(), standing + 0.15f, 0.01f);
             EXPECT_TRUE(controller.onGround());
         }},
        {"ClimbsAStepNearTheStepHeightWhileRunning", [](BulletWorld& world) { slab(world, 0.3f); },
         btVector3(0, standing, 0), algebra::Vector3d(8, 0, 0), 120,
         [](const btVector3& end, KinematicCharacterController& controller) {
             EXPECT_GT(end.x(), 4);
             EXPECT_NEAR(end.y(), standing + 0.3f, 0.01f);
             EXPECT_TRUE(controller.onGround());
         }},
        {"ALedgeAboveTheStepHeightBlocks", [](BulletWorld& world) { slab(world, 0.6f); },
         btVector3(0, standing, 0), algebra::Vector3d(3, 0, 0), 120,
         [](const btVector3& end, KinematicCharacterController&) {
             // The slab's face at x = 2 blocks it, so the centre stops one radius short of that
             // face.
             EXPECT_LT(end.x(), 2 - RADIUS + 0.01f);
             EXPECT_GT(end.x(), 2 - RADIUS - 0.05f);
             EXPECT_NEAR(end.y(), standing, 0.01f);
         }},
        {"WalkingStraightIntoAWallStopsWithoutJitter",
         [](BulletWorld& world) {
             floor(world);
             // The wall box is 0.5 thick on each side of x = 3.5, so its face is at x = 3.
             world.addBox(btVector3(0.5f, 5, 10), btVector3(3.5f, 5, 0));
         },
         btVector3(0, standing, 0), algebra::Vector3d(3, 0, 0), 120,
         [](const btVector3& end, KinematicCharacterController&) {
             EXPECT_LT(end.x(), 3 - RADIUS + 0.001f);
             EXPECT_GT(end.x(), 3 - RADIUS - 0.05f);
             // Walking straight along x must not drift sideways in z.
             EXPECT_NEAR(end.z(), 0, 1e-4f);
         }},
        {"WalkingIntoAWallAt45DegreesSlidesAlongIt",
         [](BulletWorld& world) {
             floor(world);
             // Its face passes through (3, 0, 0) with the normal (-1, 0, 1) / sqrt 2.
             const btVector3 normal = btVector3(-1, 0, 1).normalized();
             // The box centre is set half its thickness behind the face. It is then turned 45
             // degrees about y, which lines its thin axis up with the normal.
             world.addBox(btVector3(0.5f, 5, 20), btVector3(3, 5, 0) - 0.5f * normal, btVector3(0, 1, 0), 45 * DEG);
         },
         btVector3(0, standing, 0), algebra::Vector3d(3, 0, 0), 120,
         [](const btVector3& end, KinematicCharacterController&) {
             const btVector3 normal = btVector3(-1, 0, 1).normalized();
             // This is the signed distance from the end point to the wall plane, measured along
             // the normal, which points to the character's side.
             const float distanceToWall = (end - btVector3(3, end.y(), 0)).dot(normal);
             EXPECT_GT(distanceToWall, RADIUS - 0.02f);
             // Along the wall at half the walking speed in each direction.
             EXPECT_GT(end.z(), 1.5f);
             // On the line one radius from the wall, x = 3 - RADIUS * sqrt 2 + z, so z above 1.5
             // gives this bound on x.
             EXPECT_GT(end.x(), 3 - RADIUS * std::sqrt(2.0f) + 1.5f);
         }},
        {"AWalkableSlopeHolds",
         [](BulletWorld& world) { slope(world, 30); },
         btVector3(0, standing + 0.2f, 0), algebra::Vector3d(0, 0, 0), 120,
         [](const btVector3& end, KinematicCharacterController& controller) {
             // 30 degrees is under MAX_SLOPE of 44, so a standing character must not slide down.
             EXPECT_NEAR(end.x(), 0, 0.05f);
             EXPECT_TRUE(controller.onGround());
         }},
        {"A50DegreeSlopeDoesNotStopTheFall",
         [](BulletWorld& world) { slope(world, 50); },
         btVector3(0, standing + 0.2f, 0), algebra::Vector3d(0, 0, 0), 60,
         [](const btVector3& end, KinematicCharacterController& controller) {
             // The slope falls towards -x.
             EXPECT_LT(end.x(), -1);
             // 50 degrees is above MAX_SLOPE, so the character keeps falling and slides down.
             EXPECT_LT(end.y(), standing - 1);
             EXPECT_FALSE(controller.onGround());
         }},
    };
}

// gtest calls this to print a parameter, so a failing case shows its scenario name.
void PrintTo(const Scenario& scenario, std::ostream* stream)
{
    *stream << scenario.name;
}

class ControllerScenario : public testing::TestWithParam<Scenario>
{
};

TEST_P(ControllerScenario, EndsWhereExpected)
{
    const Scenario& scenario = GetParam();
    BulletWorld world;
    // The scene is built before the Character, so the ghost joins a world that already holds the
    // ground.
    scenario.build(world);
    Character character(world, scenario.start);
    character.controller->setWalkVelocity(scenario.walk);
    world.frames(scenario.frames);
    scenario.check(character.position(), *character.controller);
}

// The name generator uses each scenario's name as the case name, so these names must be unique and
// made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(KinematicCharacterController, ControllerScenario, testing::ValuesIn(scenarios()),
                         [](const testing::TestParamInfo<Scenario>& info) { return info.param.name; });

// Static only: other characters' ghosts and dynamic bodies are passed through.
TEST(KinematicCharacterController, StaticOnlyWalksThroughGhostsAndDynamicBodies)
{
    // The same scene runs once with each setting, so blocked and unblocked outcomes are compared
    // under the same conditions.
    for (bool staticOnly : {false, true})
    {
        SCOPED_TRACE(staticOnly ? "static only" : "everything");
        BulletWorld world;
        floor(world);
        // Mass 1 makes the box dynamic; its zero gravity keeps it where it was placed unless
        // something pushes it.
        auto box = world.addBox(btVector3(0.5f, 0.5f, 0.5f), btVector3(2.5f, 0.5f, 0), btVector3(0, 1, 0), 0, 1);
        box->setGravity(btVector3(0, 0, 0));
        // The other character is deactivated and stands in the walker's path at z = 3.
        Character other(world, btVector3(2.5f, standing, 3));
        other.controller->deactivate();
        Character character(world, btVector3(0, standing, 0));
        Character walker(world, btVector3(0, standing, 3));
        for (Character* moving : {&character, &walker})
        {
            moving->controller->setStaticOnly(staticOnly);
            moving->controller->setWalkVelocity(algebra::Vector3d(3, 0, 0));
        }
        world.frames(90);
        if (staticOnly)
        {
            EXPECT_GT(character.position().x(), 3.5f);
            EXPECT_GT(walker.position().x(), 3.5f);
        }
        else
        {
            // The box face at x = 2 stops the character one radius short.
            EXPECT_LT(character.position().x(), 2 - RADIUS + 0.01f);
            // The walker meets the other capsule, centred at 2.5, and stops two radii short of
            // that centre.
            EXPECT_LT(walker.position().x(), 2.5f - 2 * RADIUS + 0.01f);
        }
    }
}

// Ground a low step below is landed on at once: the round foot rolls over the
// edge for a moment, but the character does not fall the step's height.
TEST(KinematicCharacterController, WalkingDownALowStepLandsAtOnce)
{
    BulletWorld world;
    slab(world, 0.15f);
    // The character starts on top of the slab at x = 3 and walks towards the slab's edge at x = 2.
    Character character(world, btVector3(3, standing + 0.15f, 0));
    character.controller->setWalkVelocity(algebra::Vector3d(-3, 0, 0));
    int framesOffTheGround = 0;
    for (int frame = 0; frame < 60; ++frame)
    {
        world.frames(1);
        framesOffTheGround += character.controller->onGround() ? 0 : 1;
    }
    // At most two frames off the ground are allowed while the foot rolls over the edge.
    EXPECT_LE(framesOffTheGround, 2);
    EXPECT_LT(character.position().x(), 1);
    EXPECT_NEAR(character.position().y(), standing, 0.01f);
}

TEST(KinematicCharacterController, StepsOnceEverySixtiethOfASecondWithTheWholeGatheredTime)
{
    BulletWorld world; // nothing to stand on: each step falls by gravity * dt * dt
    Character character(world, btVector3(0, 100, 0));
    KinematicCharacterController& controller = *character.controller;

    // The first call gathers 0.01 s, which is below 1/60 s, so no step happens.
    controller.updateAction(world.world.get(), 0.01f);
    EXPECT_EQ(character.position().y(), 100);
    controller.updateAction(world.world.get(), 0.01f);
    // The second call brings the gathered time to 0.02 s, past 1/60 s, so one step of 0.02 s runs.
    // Starting from rest, the speed becomes GRAVITY * 0.02, and the drop is that speed times 0.02.
    EXPECT_NEAR(character.position().y(), 100 - GRAVITY * 0.02f * 0.02f, 1e-5f);

    // Two world sub-steps of 1/120 s make exactly one step of 1/60 s.
    const float before = character.position().y();
    // One 1/120 s sub-step alone is too little for a step, because the earlier step used up all
    // the gathered time.
    world.world->stepSimulation(1.0f / 120.0f, 16, 1.0f / 120.0f);
    EXPECT_EQ(character.position().y(), before);
    world.world->stepSimulation(1.0f / 120.0f, 16, 1.0f / 120.0f);
    const float dt = 1.0f / 60.0f;
    // The second step's speed is the first's plus another gravity * dt.
    EXPECT_NEAR(character.position().y(), before - (GRAVITY * 0.02f + GRAVITY * dt) * dt, 1e-4f);
}

TEST(KinematicCharacterController, AJumpGivesTheJumpSpeedOnlyOnTheGround)
{
    BulletWorld world;
    floor(world);
    Character character(world, btVector3(0, standing, 0));
    // A few frames let the character settle and register ground contact.
    world.frames(5);
    ASSERT_TRUE(character.controller->onGround());
    const float dt = 1.0f / 60.0f;

    const float groundY = character.position().y();
    character.controller->jump(1);
    world.frames(1);
    // The first step's speed is JUMP_SPEED less one gravity * dt, so the rise is (6 - 19.6/60) /
    // 60, about 0.0946.
    EXPECT_NEAR(character.position().y() - groundY, (JUMP_SPEED - GRAVITY * dt) * dt, 1e-4f);
    EXPECT_FALSE(character.controller->onGround());

    // Jumping again in the air changes nothing: the rise goes on as before.
    const float airY = character.position().y();
    character.controller->jump(1);
    world.frames(1);
    EXPECT_NEAR(character.position().y() - airY, (JUMP_SPEED - 2 * GRAVITY * dt) * dt, 1e-4f);

    // Two more seconds give the character time to come down and land.
    world.frames(120);
    EXPECT_NEAR(character.position().y(), standing, 0.01f);
    EXPECT_TRUE(character.controller->onGround());
}

TEST(KinematicCharacterController, ACeilingStopsAJump)
{
    BulletWorld world;
    floor(world);
    // Its underside 0.3 above the head.
    world.addBox(btVector3(5, 0.5f, 5), btVector3(0, 2.8f, 0));
    Character character(world, btVector3(0, standing, 0));
    world.frames(5);
    character.controller->jump(1);
    float highest = 0;
    for (int i = 0; i < 60; ++i)
    {
        world.frames(1);
        highest = std::max(highest, character.position().y());
    }
    // The top of the capsule can rise at most the 0.3 gap before the ceiling stops it.
    EXPECT_GT(highest, standing + 0.25f);
    EXPECT_LT(highest, standing + 0.3f + 0.001f);
    EXPECT_NEAR(character.position().y(), standing, 0.01f);
    EXPECT_TRUE(character.controller->onGround());
}

TEST(KinematicCharacterController, TheFallSpeedIsCappedAt55)
{
    BulletWorld world;
    Character character(world, btVector3(0, 1000, 0));
    const float dt = 1.0f / 60.0f;
    float fastest = 0;
    // updateAction is called directly with exactly 1/60 s, so each call makes one step.
    for (int i = 0; i < 300; ++i)
    {
        const float before = character.position().y();
        character.controller->updateAction(world.world.get(), dt);
        // The speed of each step is its drop divided by dt.
        fastest = std::max(fastest, (before - character.position().y()) / dt);
    }
    // Gravity alone would pass 55 after about 55 / 19.6 = 2.8 s, well inside the 5 s run.
    EXPECT_NEAR(fastest, 55, 0.01f);
}

TEST(KinematicCharacterController, PenetrationIsUndoneAFifthAtATimeInAtMostSixPasses)
{
    BulletWorld world;
    // A wall whose face stands at x = 0.2: the capsule sinks 0.1 into it.
    world.addBox(btVector3(0.5f, 50, 50), btVector3(0.7f, 0, 0));
    Character character(world, btVector3(0, 0, 0));
    character.controller->updateAction(world.world.get(), 1.0f / 60.0f);
    // Six passes of a fifth leave 0.8^6 of the depth.
    EXPECT_NEAR(character.position().x(), -0.1f * (1 - std::pow(0.8f, 6)), 0.005f);
    for (int i = 0; i < 10; ++i)
        character.controller->updateAction(world.world.get(), 1.0f / 60.0f);
    // Ten more updates finish the push, leaving the centre 0.1 back from its start, one radius
    // from the face.
    EXPECT_NEAR(character.position().x(), -0.1f, 0.005f);
}

TEST(KinematicCharacterController, StaticOnlyIgnoresDynamicBodiesWhenPushingOut)
{
    BulletWorld world;
    // This is the same wall as the test above, but with mass 1 it is dynamic; zero gravity keeps
    // it still.
    auto box = world.addBox(btVector3(0.5f, 50, 50), btVector3(0.7f, 0, 0), btVector3(0, 1, 0), 0, 1);
    box->setGravity(btVector3(0, 0, 0));
    Character character(world, btVector3(0, 0, 0));
    character.controller->setStaticOnly(true);
    character.controller->updateAction(world.world.get(), 1.0f / 60.0f);
    // In static-only mode the character does not push out of the dynamic wall, so it stays exactly
    // where it started.
    EXPECT_EQ(character.position().x(), 0);
}

TEST(KinematicCharacterController, NeverMovesAfterDeactivate)
{
    BulletWorld world;
    Character character(world, btVector3(0, 100, 0));
    character.controller->setWalkVelocity(algebra::Vector3d(3, 0, 0));
    // The character is deactivated after its walk velocity is set, so it must ignore both that
    // velocity and gravity.
    character.controller->deactivate();
    world.frames(30);
    // Even a direct update with a whole second leaves the character in place.
    character.controller->updateAction(world.world.get(), 1);
    EXPECT_EQ(character.position(), btVector3(0, 100, 0));
}

TEST(KinematicCharacterController, FilterMaskIsStaticOnlyWhenSetOrForced)
{
    BulletWorld world;
    Character character(world, btVector3(0, 0, 0));
    KinematicCharacterController& controller = *character.controller;
    // Without static-only mode and without forcing, the mask is -1; forcing or setting static-only
    // mode gives 2.
    EXPECT_EQ(controller.collisionFilterMask(false), -1);
    EXPECT_EQ(controller.collisionFilterMask(true), 2);
    controller.setStaticOnly(true);
    EXPECT_EQ(controller.collisionFilterMask(false), 2);
    EXPECT_EQ(controller.getGhostObject()->getCollisionFlags(), 18);
    // The controller's up axis is +y.
    EXPECT_EQ(controller.getUp(), algebra::Vector3d::UNIT_Y);
}

} // namespace
