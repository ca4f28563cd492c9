#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <BulletDynamics/Character/btKinematicCharacterController.h>

#include "engine/core/utils/PointerList.h"
#include "engine/world/physics/BulletTriangleMeshFactory.h"
#include "engine/world/physics/ClosestNotMeConvexResultCallback.h"
#include "engine/world/physics/ClosestRayResultCallback.h"
#include "engine/world/physics/CollisionTester.h"
#include "engine/world/physics/KinematicCharacterController.h"
#include "engine/world/physics/PhysicsSystem.h"

namespace
{

const int CHARACTERS = 5;
const int BOXES = 200;
const float STEP = 1.0f / 60.0f;
// Both controllers walk with these: up is +Y, gravity pulls down it.
const float GRAVITY = 19.6f;
const float MAX_SLOPE_DEGREES = 44;
const float STEP_HEIGHT = 0.35f;
const float JUMP_SPEED = 6;
const btVector3 WALK_VELOCITY(0.3f, 0, 3);
// Fifteen seconds of walking from near one end of the stage among the crates,
// which hold the walkers back: they end around z = 10, well inside the floor.
const int WALK_STEPS = 900;
const int REPETITIONS = 5;
// The floor spans -30..30; a standing capsule's centre is a metre above it.
const float STAGE_HALF_SIZE = 30;
const float LOWEST_STANDING = 0.5f;
const float HIGHEST_STANDING = 1.5f;
// A walk that ends short of this was stuck, not walking.
const float LEAST_END_Z = 0;

// A stage-like world: a triangle-mesh floor of 60 x 60 quads and 200 crates.
class Stage
{
public:
    Stage()
    {
        boost::shared_ptr<utils::TriangleMesh> floor(new utils::TriangleMesh());
        const int cells = 60;
        for (int z = 0; z <= cells; ++z)
            for (int x = 0; x <= cells; ++x)
                floor->vertices.insert(floor->vertices.end(), {x - cells / 2.0f, 0, z - cells / 2.0f});
        for (int z = 0; z < cells; ++z)
            for (int x = 0; x < cells; ++x)
            {
                const int corner = z * (cells + 1) + x;
                floor->indices.insert(floor->indices.end(), {corner, corner + cells + 1, corner + 1, corner + 1,
                                                             corner + cells + 1, corner + cells + 2});
            }
        floorShape.reset(new btBvhTriangleMeshShape(system.getTriangleMeshFactory()->create(floor).get(), true, true));
        add(floorShape.get(), btVector3(0, 0, 0));

        boxShape.reset(new btBoxShape(btVector3(0.4f, 0.4f, 0.4f)));
        for (int i = 0; i < BOXES; ++i)
            add(boxShape.get(), btVector3((i % 20) * 2.5f - 25 + 1.2f, 0.4f, (i / 20) * 5.0f - 25 + 2.5f));
        system.update(STEP);
    }

    ~Stage()
    {
        for (const boost::shared_ptr<btRigidBody>& body : bodies)
            system.removeRigidBody(body);
    }

    physics::PhysicsSystem system;
    boost::shared_ptr<btCollisionShape> floorShape;
    boost::shared_ptr<btCollisionShape> boxShape;
    utils::PointerList<btRigidBody> bodies;

private:
    void add(btCollisionShape* shape, const btVector3& position)
    {
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, shape);
        info.m_startWorldTransform.setOrigin(position);
        boost::shared_ptr<btRigidBody> body(new btRigidBody(info));
        bodies.add(body);
        system.addRigidBody(body);
    }
};

btVector3 startOf(int character)
{
    return btVector3(character * 3.0f - 6, 1.1f, -20);
}

// A benchmark whose characters fell or left the floor measured empty space:
// it stops with the reason instead of reporting a figure.
void requireOnStage(const char* benchmark, const std::vector<btVector3>& ends)
{
    for (const btVector3& end : ends)
    {
        const bool onFloor = std::fabs(end.x()) < STAGE_HALF_SIZE && std::fabs(end.z()) < STAGE_HALF_SIZE &&
                             end.y() > LOWEST_STANDING && end.y() < HIGHEST_STANDING;
        if (!onFloor || end.z() < LEAST_END_Z)
        {
            std::fprintf(stderr, "%s: a character ended at (%.2f, %.2f, %.2f), not walking on the stage\n",
                         benchmark, end.x(), end.y(), end.z());
            std::abort();
        }
    }
}

void ControllerSteps(benchmark::State& state)
{
    Stage stage;
    boost::shared_ptr<btConvexShape> capsule(new btCapsuleShape(0.3f, 1.4f));
    std::vector<boost::shared_ptr<physics::KinematicCharacterController>> characters;
    for (int i = 0; i < CHARACTERS; ++i)
    {
        boost::shared_ptr<physics::KinematicCharacterController> character(new physics::KinematicCharacterController(
            stage.system.getWorld(), capsule, STEP_HEIGHT, JUMP_SPEED, GRAVITY, MAX_SLOPE_DEGREES));
        character->getGhostObject()->getWorldTransform().setOrigin(startOf(i));
        character->setWalkVelocity(algebra::Vector3d(WALK_VELOCITY.x(), WALK_VELOCITY.y(), WALK_VELOCITY.z()));
        stage.system.addCharacter(character);
        characters.push_back(character);
    }
    btCollisionWorld* world = stage.system.getWorld().get();
    for (auto _ : state)
        for (const auto& character : characters)
            character->updateAction(world, STEP);
    state.SetItemsProcessed(state.iterations() * CHARACTERS);
    std::vector<btVector3> ends;
    for (const auto& character : characters)
    {
        ends.push_back(character->getGhostObject()->getWorldTransform().getOrigin());
        stage.system.removeCharacter(character);
    }
    requireOnStage("ControllerSteps", ends);
}
BENCHMARK(ControllerSteps)->Iterations(WALK_STEPS)->Repetitions(REPETITIONS);

// The peer: the physics library's own character controller on the same stage,
// with the same up axis, gravity, slope, step height and walk.
void LibraryControllerSteps(benchmark::State& state)
{
    Stage stage;
    btGhostPairCallback ghostPairs;
    stage.system.getWorld()->getBroadphase()->getOverlappingPairCache()->setInternalGhostPairCallback(&ghostPairs);
    btCapsuleShape capsule(0.3f, 1.4f);
    std::vector<std::unique_ptr<btPairCachingGhostObject>> ghosts;
    std::vector<std::unique_ptr<btKinematicCharacterController>> characters;
    for (int i = 0; i < CHARACTERS; ++i)
    {
        ghosts.emplace_back(new btPairCachingGhostObject());
        ghosts.back()->setCollisionShape(&capsule);
        ghosts.back()->setCollisionFlags(btCollisionObject::CF_CHARACTER_OBJECT);
        // Its up axis defaults to +X; gravity along -Y makes it +Y. Each change of
        // up turns the ghost with it, so the capsule is stood upright afterwards.
        characters.emplace_back(
            new btKinematicCharacterController(ghosts.back().get(), &capsule, STEP_HEIGHT, btVector3(0, 1, 0)));
        characters.back()->setGravity(btVector3(0, -GRAVITY, 0));
        characters.back()->setMaxSlope(btRadians(MAX_SLOPE_DEGREES));
        characters.back()->setJumpSpeed(JUMP_SPEED);
        characters.back()->setWalkDirection(WALK_VELOCITY * STEP);
        ghosts.back()->setWorldTransform(btTransform(btQuaternion::getIdentity(), startOf(i)));
        stage.system.getWorld()->addCollisionObject(ghosts.back().get(), 32, -1);
    }
    btCollisionWorld* world = stage.system.getWorld().get();
    for (auto _ : state)
        for (const auto& character : characters)
            character->updateAction(world, STEP);
    state.SetItemsProcessed(state.iterations() * CHARACTERS);
    std::vector<btVector3> ends;
    for (const auto& ghost : ghosts)
    {
        ends.push_back(ghost->getWorldTransform().getOrigin());
        stage.system.getWorld()->removeCollisionObject(ghost.get());
    }
    stage.system.getWorld()->getBroadphase()->getOverlappingPairCache()->setInternalGhostPairCallback(nullptr);
    requireOnStage("LibraryControllerSteps", ends);
}
BENCHMARK(LibraryControllerSteps)->Iterations(WALK_STEPS)->Repetitions(REPETITIONS);

// Line-of-sight rays across the stage through the crates.
void RayQueries(benchmark::State& state)
{
    Stage stage;
    boost::shared_ptr<physics::CollisionTester> tester = stage.system.getCollisionTester();
    int ray = 0;
    for (auto _ : state)
    {
        physics::ClosestRayResultCallback callback;
        const float x = (ray++ % 50) - 25.0f;
        benchmark::DoNotOptimize(tester->rayTest(btVector3(x, 1, -28), btVector3(-x, 0.2f, 28), callback));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(RayQueries);

// The floor: the library's own closest-hit callback on the same rays.
void LibraryRayQueries(benchmark::State& state)
{
    Stage stage;
    btCollisionWorld* world = stage.system.getWorld().get();
    int ray = 0;
    for (auto _ : state)
    {
        const float x = (ray++ % 50) - 25.0f;
        btCollisionWorld::ClosestRayResultCallback callback(btVector3(x, 1, -28), btVector3(-x, 0.2f, 28));
        world->rayTest(btVector3(x, 1, -28), btVector3(-x, 0.2f, 28), callback);
        benchmark::DoNotOptimize(callback.hasHit());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(LibraryRayQueries);

// An attack-sized sphere swept a few metres through the crates.
void SweepQueries(benchmark::State& state)
{
    Stage stage;
    boost::shared_ptr<physics::CollisionTester> tester = stage.system.getCollisionTester();
    boost::shared_ptr<btConvexShape> sphere(new btSphereShape(0.4f));
    int sweep = 0;
    for (auto _ : state)
    {
        physics::ClosestNotMeConvexResultCallback callback(nullptr);
        const float x = (sweep++ % 50) - 25.0f;
        const btTransform from(btQuaternion::getIdentity(), btVector3(x, 1, 0));
        const btTransform to(btQuaternion::getIdentity(), btVector3(x, 0.5f, 3));
        benchmark::DoNotOptimize(tester->convexSweepTest(sphere, from, to, callback));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(SweepQueries);

} // namespace
