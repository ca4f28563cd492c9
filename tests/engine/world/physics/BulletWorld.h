/*
 * Builds a standalone Bullet dynamics world for each test from the default collision
 * configuration, a dispatcher, a DBVT broadphase and a sequential impulse solver, all held in
 * shared pointers. addBox creates a box shape and a rigid body, records both in pointer lists and
 * adds the body to the world. frames steps the world with the engine's fixed sub-step. The
 * destructor takes every collision object out of the world, because the body and shape lists are
 * destroyed before the world.
 */
#pragma once

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <boost/shared_ptr.hpp>

#include "engine/core/utils/PointerList.h"

// A plain Bullet world of its own for each test, so tests never share bodies
// through the process-wide physics system.
class BulletWorld
{
public:
    BulletWorld()
        : configuration(new btDefaultCollisionConfiguration()),
          dispatcher(new btCollisionDispatcher(configuration.get())),
          broadphase(new btDbvtBroadphase()),
          solver(new btSequentialImpulseConstraintSolver()),
          world(new btDiscreteDynamicsWorld(dispatcher.get(), broadphase.get(), solver.get(), configuration.get()))
    {
    }

    ~BulletWorld()
    {
        // Walks backwards because each removal shrinks the world's object array; rigid bodies go
        // through removeRigidBody so the dynamics world also drops them from its own body list.
        for (int i = world->getNumCollisionObjects() - 1; i >= 0; --i)
        {
            btCollisionObject* object = world->getCollisionObjectArray()[i];
            if (btRigidBody* body = btRigidBody::upcast(object))
                world->removeRigidBody(body);
            else
                world->removeCollisionObject(object);
        }
    }

    // A static box at a position, turned by an angle in radians about an axis.
    boost::shared_ptr<btRigidBody> addBox(const btVector3& halfExtents, const btVector3& position,
                                          const btVector3& axis = btVector3(0, 1, 0), float angle = 0,
                                          float mass = 0)
    {
        boost::shared_ptr<btCollisionShape> shape(new btBoxShape(halfExtents));
        shapes.add(shape);
        btVector3 inertia(0, 0, 0);
        // Only a moving body with mass above zero needs inertia; with mass 0 Bullet treats the box
        // as static.
        if (mass > 0)
            shape->calculateLocalInertia(mass, inertia);
        // There is no motion state, so the start transform is set directly on the body.
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape.get(), inertia);
        // btQuaternion(axis, angle) turns by angle radians about axis; with the defaults this is
        // no turn.
        info.m_startWorldTransform = btTransform(btQuaternion(axis, angle), position);
        boost::shared_ptr<btRigidBody> body(new btRigidBody(info));
        bodies.add(body);
        world->addRigidBody(body.get());
        return body;
    }

    // Steps like the engine: fixed sub-steps of 1/120 s.
    void frames(int count, float dt = 1.0f / 60.0f)
    {
        // Each call allows up to 16 sub-steps of 1/120 s, so a frame at the default dt of 1/60 s
        // runs two of them.
        for (int i = 0; i < count; ++i)
            world->stepSimulation(dt, 16, 1.0f / 120.0f);
    }

    // Members are declared in the order the constructor needs: the dispatcher takes the
    // configuration, and the world takes the other four.
    boost::shared_ptr<btCollisionConfiguration> configuration;
    boost::shared_ptr<btCollisionDispatcher> dispatcher;
    boost::shared_ptr<btBroadphaseInterface> broadphase;
    boost::shared_ptr<btConstraintSolver> solver;
    boost::shared_ptr<btDiscreteDynamicsWorld> world;
    utils::PointerList<btCollisionShape> shapes;
    utils::PointerList<btRigidBody> bodies;
};
