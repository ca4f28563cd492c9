/*
 * Checks the engine's PhysicsSystem, BulletTriangleMeshFactory and the conversions between algebra
 * and Bullet types. The PhysicsSystem tests use the process-wide instance in one place and locally
 * built systems elsewhere. They count fixed sub-steps with a SubStepCounter action and watch
 * bodies, their constraints and characters join and leave the world. makeBody builds free-standing
 * rigid bodies that the tests add and remove themselves.
 */
#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <BulletSoftBody/btSoftRigidDynamicsWorld.h>
#include <gtest/gtest.h>

#include "engine/world/physics/BulletTriangleMeshFactory.h"
#include "engine/world/physics/Conversions.h"
#include "engine/world/physics/KinematicCharacterController.h"
#include "engine/world/physics/PhysicsSystem.h"

using physics::PhysicsSystem;

namespace
{

// Counts the world's fixed sub-steps.
class SubStepCounter : public btActionInterface
{
public:
    // Bullet calls each action once per internal sub-step with the fixed sub-step length, so
    // counting calls counts sub-steps.
    void updateAction(btCollisionWorld*, btScalar dt) override
    {
        ++count;
        lastDt = dt;
    }
    void debugDraw(btIDebugDraw*) override {}

    int count = 0;
    float lastDt = 0;
};

// The caller keeps the shape; the body only points to it.
boost::shared_ptr<btRigidBody> makeBody(btCollisionShape* shape, float mass, const btVector3& position)
{
    btVector3 inertia(0, 0, 0);
    if (mass > 0)
        shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_startWorldTransform.setOrigin(position);
    return boost::shared_ptr<btRigidBody>(new btRigidBody(info));
}

} // namespace

TEST(PhysicsSystem, IsOneProcessWideWorldWithTheLibraryDefaults)
{
    boost::shared_ptr<PhysicsSystem> system = PhysicsSystem::getInstance();
    // Two calls return the same instance.
    EXPECT_EQ(system, PhysicsSystem::getInstance());
    ASSERT_TRUE(system->getWorld());
    EXPECT_EQ(system->getWorld()->getGravity(), btVector3(0, -10, 0));
    EXPECT_EQ(system->getWorld()->getSolverInfo().m_solverMode, 260);
    // The world is a soft-rigid world, so soft bodies can share it with rigid ones.
    EXPECT_TRUE(dynamic_cast<btSoftRigidDynamicsWorld*>(system->getWorld().get()));
    EXPECT_TRUE(system->getCollisionTester());
    EXPECT_TRUE(system->getTriangleMeshFactory());
}

TEST(PhysicsSystem, StepsAtMostSixteenSubStepsOfOneHundredTwentiethPerFrame)
{
    PhysicsSystem system;
    SubStepCounter counter;
    system.getWorld()->addAction(&counter);

    // Zero time runs no sub-step.
    system.update(0);
    EXPECT_EQ(counter.count, 0);

    // 2.5 sub-steps' worth of time runs two whole sub-steps.
    system.update(2.5f / 120);
    EXPECT_EQ(counter.count, 2);
    // Each sub-step is 1/120 s long.
    EXPECT_FLOAT_EQ(counter.lastDt, 0.008333334f);

    counter.count = 0;
    // A full second would need 120 sub-steps, but the count stops at 16.
    system.update(1);
    EXPECT_EQ(counter.count, 16);
    // The counter is removed before it, a stack object, is destroyed while the system still lists
    // it.
    system.getWorld()->removeAction(&counter);
}

TEST(PhysicsSystem, ABodyJoinsAndLeavesWithAllItsConstraints)
{
    PhysicsSystem system;
    btBoxShape shape(btVector3(0.5f, 0.5f, 0.5f));
    auto door = makeBody(&shape, 1, btVector3(0, 0, 0));
    auto frame = makeBody(&shape, 0, btVector3(2, 0, 0));
    // The hinge joins the door's +x side to the frame's -x side, both about y; the pin holds a
    // point one unit above the door's centre.
    btHingeConstraint hinge(*door, *frame, btVector3(1, 0, 0), btVector3(-1, 0, 0), btVector3(0, 1, 0),
                            btVector3(0, 1, 0));
    btPoint2PointConstraint pin(*door, btVector3(0, 1, 0));
    // These refs list which constraints each body takes part in, and adding door through the
    // system brings in both of its constraints.
    door->addConstraintRef(&hinge);
    door->addConstraintRef(&pin);
    frame->addConstraintRef(&hinge);
    // The frame goes straight into the world, so only door passes through the system.
    system.getWorld()->addRigidBody(frame.get());

    // Two rounds show that a body can leave and join again with the same constraints.
    for (int round = 0; round < 2; ++round)
    {
        system.addRigidBody(door);
        EXPECT_EQ(system.getWorld()->getNumConstraints(), 2);
        system.update(1.0f / 60);

        system.removeRigidBody(door);
        EXPECT_EQ(system.getWorld()->getNumConstraints(), 0);
        // Only the frame is left in the world.
        EXPECT_EQ(system.getWorld()->getNumCollisionObjects(), 1);
        // The body still knows its constraints, so it can come back with them.
        EXPECT_EQ(door->getNumConstraintRefs(), 2);
        EXPECT_EQ(frame->getNumConstraintRefs(), 1);
    }
    // Cleanup takes the frame out and drops the refs before the stack constraints are destroyed.
    system.getWorld()->removeRigidBody(frame.get());
    door->removeConstraintRef(&hinge);
    door->removeConstraintRef(&pin);
    frame->removeConstraintRef(&hinge);
}

TEST(PhysicsSystem, ACharacterJoinsAsAnActionInTheCharacterGroup)
{
    PhysicsSystem system;
    boost::shared_ptr<btConvexShape> shape(new btSphereShape(0.5f));
    boost::shared_ptr<physics::KinematicCharacterController> character(
        new physics::KinematicCharacterController(system.getWorld(), shape, 0.3f, 5, 19.6f, 44));
    character->getGhostObject()->getWorldTransform().setOrigin(btVector3(0, 10, 0));

    system.addCharacter(character);
    btBroadphaseProxy* proxy = character->getGhostObject()->getBroadphaseHandle();
    ASSERT_TRUE(proxy);
    EXPECT_EQ(proxy->m_collisionFilterGroup, 32);
    EXPECT_EQ(proxy->m_collisionFilterMask, -1);
    system.update(1.0f / 60);
    // One frame under gravity lowers the character from 10.
    EXPECT_LT(character->getGhostObject()->getWorldTransform().getOrigin().y(), 10);

    system.removeCharacter(character);
    // Removing the character leaves the world empty.
    EXPECT_EQ(system.getWorld()->getNumCollisionObjects(), 0);
    const btVector3 left = character->getGhostObject()->getWorldTransform().getOrigin();
    system.update(1.0f / 60);
    // Once removed, the character is no longer stepped, so it stays exactly where it was.
    EXPECT_EQ(character->getGhostObject()->getWorldTransform().getOrigin(), left);
}

TEST(BulletTriangleMeshFactory, KeepsEveryMeshAndPointsIntoItsArrays)
{
    physics::BulletTriangleMeshFactory factory;
    boost::shared_ptr<utils::TriangleMesh> mesh(new utils::TriangleMesh());
    // Four vertices of three floats each make a unit square in y = 0, split into two triangles.
    mesh->vertices = {0, 0, 0, 1, 0, 0, 0, 0, 1, 1, 0, 1};
    mesh->indices = {0, 1, 2, 2, 1, 3};

    boost::shared_ptr<physics::BulletTriangleMesh> bulletMesh = factory.create(mesh);
    ASSERT_EQ(factory.getMeshes().size(), 1u);
    EXPECT_EQ(factory.getMeshes().front(), bulletMesh);
    const IndexedMeshArray& parts = bulletMesh->getIndexedMeshArray();
    ASSERT_EQ(parts.size(), 1);
    EXPECT_EQ(parts[0].m_numTriangles, 2);
    EXPECT_EQ(parts[0].m_numVertices, 4);
    // Three 4-byte values per triangle and per vertex give strides of 12 bytes.
    EXPECT_EQ(parts[0].m_triangleIndexStride, 12);
    EXPECT_EQ(parts[0].m_vertexStride, 12);
    // The part points straight into the mesh's own arrays, not into copies.
    EXPECT_EQ(parts[0].m_triangleIndexBase, reinterpret_cast<const unsigned char*>(mesh->indices.data()));
    EXPECT_EQ(parts[0].m_vertexBase, reinterpret_cast<const unsigned char*>(mesh->vertices.data()));

    // The arrays outlive every other holder of the mesh.
    mesh.reset();
    bulletMesh.reset();
    // The factory's list still holds the mesh after both other holders are reset, so its index
    // array is still there.
    EXPECT_EQ(factory.getMeshes().front()->getTriangleMesh()->indices.size(), 6u);
}

TEST(Conversions, KeepComponentOrderAcrossLibraries)
{
    // Reading algebra::Quaternion as w, x, y, z and writing btQuaternion as x, y, z, w turns (0.5,
    // 0.5, -0.5, 0.5) into (0.5, -0.5, 0.5, 0.5).
    const algebra::Quaternion turn(0.5f, 0.5f, -0.5f, 0.5f);
    const btQuaternion converted = physics::toBtQuaternion(turn);
    EXPECT_EQ(converted, btQuaternion(0.5f, -0.5f, 0.5f, 0.5f));
    EXPECT_EQ(physics::fromBtQuaternion(converted), turn);

    const btVector3 vector = physics::toBtVector3(algebra::Vector3d(1, 2, 3));
    EXPECT_EQ(vector, btVector3(1, 2, 3));
    // btVector3's fourth, unused component is zero.
    EXPECT_EQ(vector.w(), 0);

    const btTransform placed = physics::makeTransform(algebra::Vector3d(1, 2, 3));
    EXPECT_EQ(placed.getOrigin(), btVector3(1, 2, 3));
    EXPECT_EQ(placed.getRotation(), btQuaternion::getIdentity());
    const btTransform turned = physics::makeTransform(algebra::Vector3d(1, 2, 3), turn);
    EXPECT_EQ(turned.getOrigin(), btVector3(1, 2, 3));
    // A dot product near 1 means the same rotation, which allows for rounding in the stored
    // rotation.
    EXPECT_NEAR(turned.getRotation().dot(converted), 1, 1e-6f);
}
