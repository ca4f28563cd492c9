/*
 * Drives a character as a Bullet action: each step it first pushes the ghost out of anything it
 * sank into, then applies gravity and moves in three swept phases, up by a step and any rise,
 * forward with wall sliding, then down by the step, the fall and a probe for ground. The phases
 * work on currentPosition and targetPosition and write the ghost's origin only at the end.
 * verticalOffset and stepOffset carry what integrate and stepUp decided into stepDown, which lands
 * the character or slides it down steep ground.
 */
#include "engine/world/physics/KinematicCharacterController.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/BroadphaseCollision/btBroadphaseProxy.h>
#include <BulletCollision/CollisionDispatch/btGhostObject.h>

#include "engine/core/algebra/Scalar.h"
#include "engine/world/physics/Conversions.h"
#include "engine/world/physics/KinematicClosestNotMeConvexResultCallback.h"

namespace physics
{

// The action steps at most 60 times a second; FALL_SPEED caps the vertical speed both upward and
// downward.
const float KinematicCharacterController::STEP_INTERVAL = 1.0f / 60.0f;
const float KinematicCharacterController::FALL_SPEED = 55;

namespace
{
const float DEGREES_TO_RADIANS = 0.017453292f;
// Ceilings stop a rise only when they face down within 45 degrees.
const float CEILING_SLOPE_DOT = 0.70710677f;
// Walls steeper than 85 degrees are no ground to land on.
const float GROUND_SLOPE_DOT = 0.08715575f;
// Share of a penetration depth undone per contact and recovery pass.
const float RECOVERY_SHARE = 0.2f;
const float MIN_MOVE = 0.001f;
// How fast the walked velocity follows the wanted one, per second.
const float WALK_SMOOTHING = 20;
// Caps the smoothing time so that WALK_SMOOTHING * t is at most 20 * 0.05 = 1: the smoothed
// velocity can reach the wanted one but never overshoot it.
const float MAX_SMOOTHING_TIME = 0.05f;
// Slide sweeps start this far off the last wall hit...
const float SLIDE_WALL_MARGIN = 0.05f;
// ...and a hit leaves the character this far from the wall.
const float SLIDE_WALL_PUSH = 0.01f;
// Slope slides sweep this much higher, clear of the ground just hit.
const float SLOPE_SLIDE_LIFT = 0.2f;
const float GROUND_SPEED_EPSILON = 0.0001f;

algebra::Vector3d fromBtVector3(const btVector3& vector)
{
    return algebra::Vector3d(vector.getX(), vector.getY(), vector.getZ());
}
} // namespace

// For example, 45 degrees gives a cosine of about 0.707: ground whose normal has at least that
// much along up is walkable and ends a fall.
KinematicCharacterController::KinematicCharacterController(boost::shared_ptr<btDynamicsWorld> world,
                                                           boost::shared_ptr<btConvexShape> shape, float stepHeight,
                                                           float jumpSpeed, float gravity, float maxSlopeDegrees)
    : KinematicEntity(shape),
      world(world),
      stepHeight(stepHeight),
      jumpSpeed(jumpSpeed),
      gravity(gravity),
      maxSlopeCosine(std::cos(maxSlopeDegrees * DEGREES_TO_RADIANS))
{
    ghost->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_CHARACTER_OBJECT);
}

KinematicCharacterController::~KinematicCharacterController() = default;

void KinematicCharacterController::debugDraw(btIDebugDraw* /*debugDrawer*/)
{
}

void KinematicCharacterController::jump(float strength)
{
    if (onGround())
        velocity += (jumpSpeed * strength) * up;
}

bool KinematicCharacterController::onGround() const
{
    // stopVertically zeroes both values, while integrate makes verticalOffset non-zero on each
    // step, so this is true between steps only once a step ended in stopVertically, as on landing.
    return std::fabs(verticalSpeed()) <= GROUND_SPEED_EPSILON && verticalOffset == 0;
}

int KinematicCharacterController::collisionFilterMask(bool forceStatic) const
{
    // staticOnly makes every sweep and contact test ignore dynamic objects; stepUp always forces
    // this, so only static ceilings stop a rise.
    if (staticOnly || forceStatic)
        return btBroadphaseProxy::StaticFilter;
    return btBroadphaseProxy::AllFilter;
}

void KinematicCharacterController::updateAction(btCollisionWorld* collisionWorld, btScalar dt)
{
    if (!active)
        return;
    // Steps with the whole gathered time, e.g. with world ticks of 1/120 s it steps on every
    // second tick with dt = 1/60.
    timeAccumulator += dt;
    if (timeAccumulator < STEP_INTERVAL)
        return;
    recoverFromPenetration(collisionWorld);
    step(collisionWorld, timeAccumulator);
    timeAccumulator = 0;
}

btScalar KinematicCharacterController::addSingleResult(btManifoldPoint& point,
                                                       const btCollisionObjectWrapper* object0, int, int,
                                                       const btCollisionObjectWrapper*, int, int)
{
    // contactTest may report the ghost as either object, so the sign turns the push outward; a
    // depth of 0.1 moves the position 0.02 along the normal.
    const float sign = object0->getCollisionObject() == ghost.get() ? -1.0f : 1.0f;
    const float distance = point.getDistance();
    if (distance < 0)
    {
        currentPosition += (sign * RECOVERY_SHARE * distance) * fromBtVector3(point.m_normalWorldOnB);
        penetrated = true;
    }
    return 1;
}

void KinematicCharacterController::recoverFromPenetration(btCollisionWorld* collisionWorld)
{
    // Each pass starts again from the ghost's origin, gathers all pushes of one contact test into
    // currentPosition, then moves the ghost there.
    for (int pass = 0; pass < MAX_RECOVERY_PASSES; ++pass)
    {
        penetrated = false;
        const algebra::Vector3d start = ghostOrigin();
        currentPosition = start;
        m_collisionFilterMask = collisionFilterMask(false);
        collisionWorld->contactTest(ghost.get(), *this);
        setGhostOrigin(currentPosition);
        // A push too small to move the ghost at all leaves the next test to
        // find the very same contacts: nothing more would come of it.
        if (!penetrated || currentPosition == start)
            break;
    }
    currentPosition = ghostOrigin();
    targetPosition = currentPosition;
}

void KinematicCharacterController::step(btCollisionWorld* collisionWorld, float dt)
{
    // Taken before integrate changes verticalOffset; stepUp lifts by a step only if the character
    // stood on ground as this step began.
    wasOnGround = onGround();
    integrate(dt);
    stepUp(collisionWorld);
    stepForward(collisionWorld, dt);
    stepDown(collisionWorld);
    setGhostOrigin(currentPosition);
}

void KinematicCharacterController::integrate(float dt)
{
    // Gravity acts along up; the clamp then cuts the vertical speed to fallSpeed in either
    // direction, e.g. -56 becomes -55, and the velocity is changed by that same 1.
    velocity -= (gravity * dt) * up;
    float speed = verticalSpeed();
    if (std::fabs(speed) > fallSpeed)
    {
        velocity -= (algebra::sign(speed) * (std::fabs(speed) - fallSpeed)) * up;
        speed = algebra::sign(speed) * fallSpeed;
    }
    verticalOffset = speed * dt;
}

void KinematicCharacterController::stepUp(btCollisionWorld* collisionWorld)
{
    // On ground with stepHeight 0.35 and a small downward offset this is 0.35; in the air with an
    // offset of 0.1 it is 0.1.
    const float rise = std::max(verticalOffset, 0.0f) + (wasOnGround ? stepHeight : 0.0f);
    targetPosition = currentPosition + rise * up;
    // Falling through the air: nothing to rise by, nothing to sweep.
    if (rise == 0)
    {
        stepOffset = 0;
        return;
    }
    float fraction;
    algebra::Vector3d normal;
    if (sweep(collisionWorld, currentPosition, targetPosition, -1.0f * up, CEILING_SLOPE_DOT,
              collisionFilterMask(true), fraction, normal))
    {
        currentPosition += fraction * (targetPosition - currentPosition);
        // stepOffset is the part of the reached rise that came from the step lift, for stepDown to
        // undo: with offset 0.1, rise 0.45 and fraction 0.5 it is 0.225 - 0.1 = 0.125.
        stepOffset = verticalOffset > 0 ? std::max(rise * fraction - verticalOffset, 0.0f) : rise * fraction;
        // A head hit ends the rise.
        if (verticalSpeed() > 0)
            stopVertically();
    }
    else
    {
        stepOffset = wasOnGround ? stepHeight : 0.0f;
        currentPosition = targetPosition;
    }
}

void KinematicCharacterController::stepForward(btCollisionWorld* collisionWorld, float dt)
{
    const float t = std::min(dt, MAX_SMOOTHING_TIME);
    // Each step closes part of the gap to walkVelocity: at dt 1/60 that part is 20/60, a third.
    smoothedWalkVelocity += (WALK_SMOOTHING * t) * (walkVelocity - smoothedWalkVelocity);
    const algebra::Vector3d move = dt * smoothedWalkVelocity;
    if (move.length() > MIN_MOVE)
        slide(collisionWorld, move);
}

void KinematicCharacterController::slide(btCollisionWorld* collisionWorld, const algebra::Vector3d& move)
{
    targetPosition = currentPosition + move;
    float remaining = move.length();
    const algebra::Vector3d direction = algebra::normalised(move);
    algebra::Vector3d lastNormal;
    // Each pass sweeps toward targetPosition, stops at the first wall facing the move and turns
    // the remaining distance along that wall; after the last allowed pass the character stays at
    // the last hit.
    for (int iteration = 0; remaining > MIN_MOVE && iteration < MAX_SLIDE_ITERATIONS; ++iteration)
    {
        const algebra::Vector3d offset = SLIDE_WALL_MARGIN * lastNormal;
        float fraction;
        algebra::Vector3d normal;
        // Only surfaces that face against the move count.
        if (sweep(collisionWorld, currentPosition + offset, targetPosition + offset, currentPosition - targetPosition,
                  0, collisionFilterMask(false), fraction, normal))
        {
            remaining = (1 - fraction) * remaining;
            lastNormal = normal;
            // The move direction projected on the wall, unit length.
            const algebra::Vector3d along =
                algebra::cross(normal, algebra::normalised(algebra::cross(direction, normal)));
            currentPosition += fraction * (targetPosition - currentPosition) + SLIDE_WALL_PUSH * normal;
            // The leftover is scaled by how much the original direction points along the wall, so
            // a glancing hit keeps most of it: dot 0.5 with 0.6 left slides 0.3.
            targetPosition = currentPosition + (algebra::dot(direction, along) * remaining) * along;
        }
        else
        {
            remaining = 0;
            currentPosition = targetPosition;
        }
    }
}

void KinematicCharacterController::stepDown(btCollisionWorld* collisionWorld)
{
    const bool falling = verticalSpeed() < 0;
    // The fall and the step offset are always descended; a falling
    // character also looks a step further down for ground to land on.
    const float sureDrop = std::max(-verticalOffset, 0.0f) + stepOffset;
    // For example, walking on flat ground with stepOffset 0.35 and a fall of 0.003 gives a
    // sureDrop of 0.353 and a drop of 0.703.
    const float drop = sureDrop + (falling ? stepHeight : 0.0f);
    targetPosition = currentPosition - drop * up;
    // Rising through the air: nothing to come down by, nothing to sweep.
    if (drop == 0)
        return;
    float dropped;
    algebra::Vector3d normal;
    if (!sweepDown(collisionWorld, sureDrop, drop, dropped, normal))
    {
        // No ground below the feet: descend only by the fall and the step offset.
        if (falling)
            targetPosition += stepHeight * up;
        currentPosition = targetPosition;
        return;
    }
    currentPosition -= dropped * up;
    if (verticalSpeed() > 0)
        return;
    // Walkable ground: landing zeroes the vertical speed and offset, which makes onGround true for
    // the next step.
    if (algebra::dot(up, normal) >= maxSlopeCosine)
    {
        stopVertically();
        return;
    }
    // The part of the drop beyond the step probe that was not used, e.g. 0.703 - 0.35 - 0.3 =
    // 0.053, is spent sliding down the steep ground.
    const float remaining = drop - stepHeight - dropped;
    if (remaining > 0)
        slideDownSlope(collisionWorld, normal, remaining);
}

bool KinematicCharacterController::sweepDown(btCollisionWorld* collisionWorld, float sureDrop, float drop,
                                             float& dropped, algebra::Vector3d& normal)
{
    // Ground met within the sure drop is the first ground on the whole drop,
    // and a character mostly lands there: the rest is swept only when none was.
    const float stretches[] = {sureDrop, drop};
    float from = 0;
    for (float to : stretches)
    {
        // Skips an empty stretch: the first when there is no sure drop, the second when drop
        // equals sureDrop because the character is not falling.
        if (to <= from)
            continue;
        float fraction;
        if (sweep(collisionWorld, currentPosition - from * up, currentPosition - to * up, up, GROUND_SLOPE_DOT,
                  collisionFilterMask(false), fraction, normal))
        {
            dropped = from + fraction * (to - from);
            return true;
        }
        from = to;
    }
    return false;
}

void KinematicCharacterController::slideDownSlope(btCollisionWorld* collisionWorld, const algebra::Vector3d& normal,
                                                  float remaining)
{
    const algebra::Vector3d down = -1.0f * up;
    const algebra::Vector3d side = algebra::normalised(algebra::cross(down, normal));
    const algebra::Vector3d downSlope = algebra::cross(normal, side);
    // dot(down, downSlope) is the sine of the slope angle, so steeper slopes use more of
    // remaining: at 60 degrees, 0.1 becomes about 0.087.
    targetPosition = currentPosition + (algebra::dot(down, downSlope) * remaining) * downSlope;
    const algebra::Vector3d lift = SLOPE_SLIDE_LIFT * up;
    float fraction;
    algebra::Vector3d hitNormal;
    if (sweep(collisionWorld, currentPosition + lift, targetPosition + lift, up, 0, collisionFilterMask(false),
              fraction, hitNormal))
        currentPosition += fraction * (targetPosition - currentPosition);
    else
        currentPosition = targetPosition;
}

float KinematicCharacterController::verticalSpeed() const
{
    return algebra::dot(up, velocity);
}

void KinematicCharacterController::stopVertically()
{
    velocity -= verticalSpeed() * up;
    verticalOffset = 0;
}

bool KinematicCharacterController::sweep(btCollisionWorld* collisionWorld, const algebra::Vector3d& from,
                                         const algebra::Vector3d& to, const algebra::Vector3d& sweepUp,
                                         float minSlopeDot, int filterMask, float& fraction,
                                         algebra::Vector3d& normal)
{
    KinematicClosestNotMeConvexResultCallback callback(ghost.get(), toBtVector3(sweepUp), minSlopeDot);
    callback.m_collisionFilterMask = filterMask;
    // Both ends use the ghost's current rotation, so the shape is swept without turning; the
    // member shape is swept, so a setShape applies to the next sweep.
    const btQuaternion rotation = ghost->getWorldTransform().getRotation();
    collisionWorld->convexSweepTest(shape.get(), btTransform(rotation, toBtVector3(from)),
                                    btTransform(rotation, toBtVector3(to)), callback, 0);
    if (!callback.hasHit())
        return false;
    fraction = callback.m_closestHitFraction;
    normal = fromBtVector3(callback.m_hitNormalWorld);
    return true;
}

algebra::Vector3d KinematicCharacterController::ghostOrigin() const
{
    return fromBtVector3(ghost->getWorldTransform().getOrigin());
}

void KinematicCharacterController::setGhostOrigin(const algebra::Vector3d& origin)
{
    ghost->getWorldTransform().setOrigin(toBtVector3(origin));
}

} // namespace physics
