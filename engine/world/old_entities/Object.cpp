/*
 * World object with an optional rigid body. The full constructor takes a body and its shape, and
 * the short one makes a body-less object that the physics paths skip. A mass taken from the body's
 * inverse mass at construction lets freeze zero the mass and unfreeze restore it. Toggling physics
 * flips a flag and, only for objects with a body, signals the factory to add or remove the body. A
 * convex form of the shape is made on first request and cached.
 */
#include "engine/world/old_entities/Object.h"

#include <vector>

#include <BulletCollision/BroadphaseCollision/btBroadphaseProxy.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>
#include <OgreEntity.h>

#include "engine/media/audio/Sound.h"
#include "engine/world/old_entities/MotionState.h"

namespace old_entities
{

namespace
{

// Shadows are only ever switched off here; a true flag leaves the entity's own setting alone.
void turnShadowsOff(Ogre::Entity* entity, bool castShadows)
{
    if (!castShadows)
        entity->setCastShadows(false);
}

// A box's eight corners in the order the hull is built from.
void addCorners(const btVector3& min, const btVector3& max, std::vector<btScalar>& points)
{
    // The bottom face (min y) comes first, then the top face in the same x/z order, so corners i
    // and i+4 differ only in y.
    const btVector3 corners[8] = {
        {min.x(), min.y(), min.z()}, {min.x(), min.y(), max.z()}, {max.x(), min.y(), max.z()},
        {max.x(), min.y(), min.z()}, {min.x(), max.y(), min.z()}, {min.x(), max.y(), max.z()},
        {max.x(), max.y(), max.z()}, {max.x(), max.y(), min.z()}};
    for (const btVector3& corner : corners)
        points.insert(points.end(), {corner.x(), corner.y(), corner.z()});
}

} // namespace

Object::Object(Ogre::SceneNode* node, Ogre::Entity* entity, boost::shared_ptr<btRigidBody> rigidBody,
               boost::shared_ptr<btCollisionShape> collisionShape, boost::shared_ptr<audio::SoundSource> soundSource,
               boost::shared_ptr<MotionState> motionState, boost::shared_ptr<audio::Sound> collisionSound,
               boost::shared_ptr<audio::Sound> unlockSound, int mask, bool castShadows)
    : Entity(node, entity, soundSource, motionState, mask), collisionShape(collisionShape), rigidBody(rigidBody),
      collisionSound(collisionSound), unlockSound(unlockSound)
{
    // A body with inverse mass 0 would divide by zero, so in that case mass keeps its initial
    // value.
    if (rigidBody->getInvMass() > 0)
        mass = 1 / rigidBody->getInvMass();
    turnShadowsOff(entity, castShadows);
    // The user pointer leads from the body back to this Object; the short constructor has no body
    // to mark.
    rigidBody->setUserPointer(this);
}

Object::Object(Ogre::SceneNode* node, Ogre::Entity* entity, boost::shared_ptr<audio::SoundSource> soundSource,
               boost::shared_ptr<MotionState> motionState, int mask, bool castShadows)
    : Entity(node, entity, soundSource, motionState, mask)
{
    turnShadowsOff(entity, castShadows);
}

Object::~Object() = default;

boost::shared_ptr<btConvexShape> Object::getConvexShape()
{
    // Once built the shape is cached, and a body-less object always gets empty. A concave shape
    // that is not a compound leaves the cache empty, so every call returns empty again.
    if (convexShape || !rigidBody)
        return convexShape;
    // Bullet numbers every convex shape type below CONCAVE_SHAPES_START_HERE, so such a shape is
    // shared as it is.
    if (collisionShape->getShapeType() < CONCAVE_SHAPES_START_HERE)
        convexShape = boost::static_pointer_cast<btConvexShape>(collisionShape);
    else if (collisionShape->getShapeType() == COMPOUND_SHAPE_PROXYTYPE)
        convexShape = makeCompoundHull();
    return convexShape;
}

boost::shared_ptr<btConvexShape> Object::makeCompoundHull() const
{
    const btCompoundShape& compound = static_cast<const btCompoundShape&>(*collisionShape);
    std::vector<btScalar> points;
    for (int i = 0; i < compound.getNumChildShapes(); ++i)
    {
        btVector3 min;
        btVector3 max;
        // Each child's box is taken in the compound's frame through its child transform, so the
        // hull encloses every child's axis-aligned bounds rather than the exact children.
        compound.getChildShape(i)->getAabb(compound.getChildTransform(i), min, max);
        addCorners(min, max, points);
    }
    // The stride of three scalars per point matches the flat layout that addCorners writes.
    return boost::shared_ptr<btConvexShape>(new btConvexHullShape(
        points.data(), static_cast<int>(points.size() / 3), static_cast<int>(3 * sizeof(btScalar))));
}

boost::shared_ptr<btCollisionShape> Object::getCollisionShape() const
{
    // Returns empty for a body-less object.
    return rigidBody ? collisionShape : boost::shared_ptr<btCollisionShape>();
}

boost::shared_ptr<btCollisionObject> Object::getCollisionObject() const
{
    return rigidBody;
}

void Object::disablePhysics()
{
    if (!physicsEnabled)
        return;
    physicsEnabled = false;
    // Without a body the flag still flips but nothing is signalled, so the factory never touches
    // the world for this object.
    if (rigidBody)
        physicsDisabledSignal(this);
}

void Object::enablePhysics()
{
    if (physicsEnabled)
        return;
    physicsEnabled = true;
    if (rigidBody)
        physicsEnabledSignal(this);
}

void Object::stopMotion()
{
    if (!rigidBody)
        return;
    rigidBody->setLinearVelocity(btVector3(0, 0, 0));
    rigidBody->setAngularVelocity(btVector3(0, 0, 0));
}

void Object::syncKinematic()
{
    // Only kinematic bodies are copied back through the motion state here, because for dynamic
    // bodies the physics step calls setWorldTransform itself.
    if (rigidBody && (rigidBody->getCollisionFlags() & btCollisionObject::CF_KINEMATIC_OBJECT))
        getMotionState()->setWorldTransform(rigidBody->getWorldTransform());
}

bool Object::isStatic() const
{
    // MIN_MASS is compared with the inverse mass, so a frozen body, whose inverse mass is 0,
    // counts as static.
    return !rigidBody || rigidBody->getInvMass() < MIN_MASS;
}

void Object::freeze()
{
    // A zero mass and inertia make Bullet treat the body as immovable, while the saved mass is
    // kept for unfreeze.
    if (canChangeMass())
        rigidBody->setMassProps(0, btVector3(0, 0, 0));
}

void Object::unfreeze(bool playSound)
{
    if (!canChangeMass())
        return;
    // The unlock sound plays only when asked for, when one exists and while the entity is visible.
    if (playSound && unlockSound && isVisible())
        unlockSound->play();
    btVector3 inertia(0, 0, 0);
    // Inertia is recomputed from the shape for the saved mass instead of being kept from before
    // the freeze.
    collisionShape->calculateLocalInertia(mass, inertia);
    rigidBody->setMassProps(mass, inertia);
    // Wakes the body so that the restored mass takes effect on the next step.
    rigidBody->activate(false);
}

} // namespace old_entities
