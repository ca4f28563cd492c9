#pragma once

#include <boost/shared_ptr.hpp>

#include "engine/core/utils/Singleton.h"

class btBroadphaseInterface;
class btCollisionDispatcher;
class btDynamicsWorld;
class btRigidBody;
class btSequentialImpulseConstraintSolver;
class btSoftBodyRigidBodyCollisionConfiguration;
class btSoftRigidDynamicsWorld;

namespace physics
{

class BulletTriangleMeshFactory;
class CollisionTester;
class KinematicCharacterController;

// The one physics world of the process, stepped once per rendered frame.
// Gravity is left at the library's default; characters bring their own.
class PhysicsSystem : public utils::Singleton<PhysicsSystem>
{
public:
    // At most this many fixed sub-steps per frame.
    static const int MAX_SUB_STEPS = 16;
    static const float FIXED_TIME_STEP;
    // The most time one update simulates; a longer frame's rest is dropped.
    static float longestUpdate() { return MAX_SUB_STEPS * FIXED_TIME_STEP; }
    static const int CHARACTER_FILTER_GROUP = 32;

    PhysicsSystem();
    virtual ~PhysicsSystem();

    void update(float dt);

    boost::shared_ptr<btDynamicsWorld> getWorld() const;
    boost::shared_ptr<CollisionTester> getCollisionTester() const { return collisionTester; }
    boost::shared_ptr<BulletTriangleMeshFactory> getTriangleMeshFactory() const { return triangleMeshFactory; }

    // Bodies join with the library's default filter groups, together with
    // every constraint they reference.
    void addRigidBody(boost::shared_ptr<btRigidBody> body);
    void removeRigidBody(boost::shared_ptr<btRigidBody> body);
    void addCharacter(boost::shared_ptr<KinematicCharacterController> character);
    void removeCharacter(boost::shared_ptr<KinematicCharacterController> character);

private:
    boost::shared_ptr<btSoftBodyRigidBodyCollisionConfiguration> configuration;
    boost::shared_ptr<btCollisionDispatcher> dispatcher;
    boost::shared_ptr<btBroadphaseInterface> broadphase;
    boost::shared_ptr<btSequentialImpulseConstraintSolver> solver;
    boost::shared_ptr<btSoftRigidDynamicsWorld> world;
    boost::shared_ptr<CollisionTester> collisionTester;
    boost::shared_ptr<BulletTriangleMeshFactory> triangleMeshFactory;
};

} // namespace physics
