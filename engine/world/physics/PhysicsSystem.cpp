/*
 * Owns one Bullet soft-rigid dynamics world and the parts it points into, created before main
 * runs, and steps it at a fixed rate. Rigid bodies are added together with the constraints they
 * reference, and are removed so that those references survive a later re-add. Characters join as a
 * ghost in their own filter group, plus an action that the world updates each tick.
 */
#include "engine/world/physics/PhysicsSystem.h"

#include <algorithm>
#include <vector>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <BulletCollision/Gimpact/btGImpactCollisionAlgorithm.h>
#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>
#include <BulletDynamics/ConstraintSolver/btTypedConstraint.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>
#include <BulletSoftBody/btSoftBodyRigidBodyCollisionConfiguration.h>
#include <BulletSoftBody/btSoftRigidDynamicsWorld.h>

#include "engine/world/physics/BulletTriangleMeshFactory.h"
#include "engine/world/physics/CollisionTester.h"
#include "engine/world/physics/KinematicCharacterController.h"

namespace physics
{

// update splits each dt into ticks of 1/120 s, at most MAX_SUB_STEPS of them; e.g. a dt of 1/30 is
// four ticks if the cap allows that many.
const float PhysicsSystem::FIXED_TIME_STEP = 1.0f / 120.0f;

namespace
{
// Warm starting plus SIMD, the library's own default.
const int SOLVER_MODE = SOLVER_USE_WARMSTARTING | SOLVER_SIMD;

// Copies the references so that loops over them stay valid while removeConstraint and
// addConstraintRef change the body's own list.
std::vector<btTypedConstraint*> constraintsOf(btRigidBody& body)
{
    std::vector<btTypedConstraint*> constraints;
    for (int i = 0; i < body.getNumConstraintRefs(); ++i)
        constraints.push_back(body.getConstraintRef(i));
    return constraints;
}

bool references(btRigidBody& body, const btTypedConstraint* constraint)
{
    const std::vector<btTypedConstraint*> constraints = constraintsOf(body);
    return std::find(constraints.begin(), constraints.end(), constraint) != constraints.end();
}

// The world exists before main runs, like the engine's other singletons.
const boost::shared_ptr<PhysicsSystem> instanceAtStart = PhysicsSystem::getInstance();
} // namespace

PhysicsSystem::PhysicsSystem()
{
    btDefaultCollisionConstructionInfo constructionInfo;
    configuration.reset(new btSoftBodyRigidBodyCollisionConfiguration(constructionInfo));
    broadphase.reset(new btDbvtBroadphase());
    solver.reset(new btSequentialImpulseConstraintSolver());
    triangleMeshFactory.reset(new BulletTriangleMeshFactory());
    dispatcher.reset(new btCollisionDispatcher(configuration.get()));
    // The dispatcher, broadphase, solver and configuration go to the world as raw pointers, so
    // they are created first and kept in members.
    world.reset(new btSoftRigidDynamicsWorld(dispatcher.get(), broadphase.get(), solver.get(), configuration.get()));
    world->getSolverInfo().m_solverMode = SOLVER_MODE;
    // Lets GImpact mesh shapes collide with every other kind of shape.
    btGImpactCollisionAlgorithm::registerAlgorithm(dispatcher.get());
    collisionTester.reset(new CollisionTester(world));
}

PhysicsSystem::~PhysicsSystem()
{
    // The objects' owners may be gone already: forget them without touching them.
    world->getCollisionObjectArray().clear();
    dispatcher.reset();
    triangleMeshFactory.reset();
    collisionTester.reset();
    world.reset();
    solver.reset();
    broadphase.reset();
    configuration.reset();
}

void PhysicsSystem::update(float dt)
{
    world->stepSimulation(dt, MAX_SUB_STEPS, FIXED_TIME_STEP);
}

boost::shared_ptr<btDynamicsWorld> PhysicsSystem::getWorld() const
{
    return world;
}

void PhysicsSystem::addRigidBody(boost::shared_ptr<btRigidBody> body)
{
    world->addRigidBody(body.get());
    // false keeps collisions between the constrained bodies enabled.
    for (btTypedConstraint* constraint : constraintsOf(*body))
        world->addConstraint(constraint, false);
}

void PhysicsSystem::removeRigidBody(boost::shared_ptr<btRigidBody> body)
{
    // The world's removeConstraint also drops the bodies' references to the
    // constraint; they are put back so that the body brings its constraints
    // along when it is added again.
    for (btTypedConstraint* constraint : constraintsOf(*body))
    {
        btRigidBody& other = &constraint->getRigidBodyA() == body.get() ? constraint->getRigidBodyB()
                                                                       : constraint->getRigidBodyA();
        // Checked before removal, since removeConstraint clears the other body's reference too;
        // only a reference that body had is put back.
        const bool otherReferences = references(other, constraint);
        world->removeConstraint(constraint);
        body->addConstraintRef(constraint);
        if (otherReferences)
            other.addConstraintRef(constraint);
    }
    world->removeRigidBody(body.get());
}

void PhysicsSystem::addCharacter(boost::shared_ptr<KinematicCharacterController> character)
{
    // The mask -1 has every bit set, so the ghost may pair with all groups.
    world->addCollisionObject(character->getGhostObject().get(), CHARACTER_FILTER_GROUP, -1);
    // As an action, the character gets updateAction on every world tick.
    world->addAction(character.get());
}

void PhysicsSystem::removeCharacter(boost::shared_ptr<KinematicCharacterController> character)
{
    // Both are undone so that the world neither collides with nor steps a removed character.
    world->removeCollisionObject(character->getGhostObject().get());
    world->removeAction(character.get());
}

} // namespace physics
