#pragma once

#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <BulletDynamics/Dynamics/btDynamicsWorld.h>

#include "engine/core/algebra/Vector3d.h"
#include "engine/world/physics/KinematicEntity.h"

namespace physics
{

// Moves a character by sweeping its shape: climbs steps, slides along walls,
// stops at ceilings, falls under its own gravity, lands on walkable ground,
// slides down steeper ground and pushes itself out of what it sank into.
// It is also its own contact callback for that last part.
class KinematicCharacterController : public KinematicEntity, public btCollisionWorld::ContactResultCallback
{
public:
    // The controller steps once this much time has gathered.
    static const float STEP_INTERVAL;
    static const float FALL_SPEED;
    static const int MAX_RECOVERY_PASSES = 6;
    static const int MAX_SLIDE_ITERATIONS = 10;

    KinematicCharacterController(boost::shared_ptr<btDynamicsWorld> world, boost::shared_ptr<btConvexShape> shape,
                                 float stepHeight, float jumpSpeed, float gravity, float maxSlopeDegrees);
    virtual ~KinematicCharacterController();

    void updateAction(btCollisionWorld* collisionWorld, btScalar dt) override;
    void debugDraw(btIDebugDraw* debugDrawer) override;
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* object0, int partId0,
                             int index0, const btCollisionObjectWrapper* object1, int partId1,
                             int index1) override;

    boost::shared_ptr<btDynamicsWorld> getWorld() const { return world; }
    void setWalkVelocity(const algebra::Vector3d& velocity) { walkVelocity = velocity; }
    void jump(float strength);
    bool onGround() const;
    algebra::Vector3d getUp() const { return up; }
    void setStaticOnly(bool value) { staticOnly = value; }
    // Ends all motion for good.
    void deactivate() { active = false; }
    // Static geometry only (the library's static filter group) or everything.
    int collisionFilterMask(bool forceStatic) const;

private:
    void recoverFromPenetration(btCollisionWorld* collisionWorld);
    void step(btCollisionWorld* collisionWorld, float dt);
    void integrate(float dt);
    void stepUp(btCollisionWorld* collisionWorld);
    void stepForward(btCollisionWorld* collisionWorld, float dt);
    void slide(btCollisionWorld* collisionWorld, const algebra::Vector3d& move);
    void stepDown(btCollisionWorld* collisionWorld);
    // Sweeps down by the drop, the sure drop first; on a hit returns true with
    // how far down the ground was met and its world normal.
    bool sweepDown(btCollisionWorld* collisionWorld, float sureDrop, float drop, float& dropped,
                   algebra::Vector3d& normal);
    void slideDownSlope(btCollisionWorld* collisionWorld, const algebra::Vector3d& normal, float remaining);
    float verticalSpeed() const;
    void stopVertically();
    // Sweeps the shape from one point to another; on a hit returns true with
    // the fraction and the world normal.
    bool sweep(btCollisionWorld* collisionWorld, const algebra::Vector3d& from, const algebra::Vector3d& to,
               const algebra::Vector3d& sweepUp, float minSlopeDot, int filterMask, float& fraction,
               algebra::Vector3d& normal);
    algebra::Vector3d ghostOrigin() const;
    void setGhostOrigin(const algebra::Vector3d& origin);

    boost::shared_ptr<btDynamicsWorld> world;
    algebra::Vector3d currentPosition;
    algebra::Vector3d targetPosition;
    algebra::Vector3d velocity;
    algebra::Vector3d up = algebra::Vector3d::UNIT_Y;
    algebra::Vector3d walkVelocity;
    algebra::Vector3d smoothedWalkVelocity;
    float stepHeight;
    float stepOffset = 0;
    float verticalOffset = 0;
    float jumpSpeed;
    float fallSpeed = FALL_SPEED;
    float gravity;
    float maxSlopeCosine;
    float timeAccumulator = 0;
    bool wasOnGround = true;
    bool penetrated = false;
    bool staticOnly = false;
    bool active = true;
};

} // namespace physics
