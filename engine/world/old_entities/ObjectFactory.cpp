/*
 * Creates Object entities from ObjectData, gives each bodied one a Bullet rigid body in the
 * physics world, and keeps the live objects in an id registry. create builds the body and the
 * sounds, connects the destroyed signal to onEntityDestroyed, registers the object for an id and
 * freezes locked ones. update, the selection queries and destroyAll all walk a sorted copy of the
 * registry. They therefore run in ascending id order, and entries can be erased during the walk.
 */
#include "engine/world/old_entities/ObjectFactory.h"

#include <algorithm>

#include <boost/bind/bind.hpp>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include "engine/media/audio/SoundSource.h"
#include "engine/world/old_entities/MotionState.h"
#include "engine/world/old_entities/RegistryWalk.h"
#include "engine/world/physics/PhysicsSystem.h"

namespace old_entities
{

namespace
{

// This is the start value for the compound minimum, so a compound with no children reports this
// size.
const float NO_COMPOUND_CHILD = 1000;
const float DYNAMIC_FRICTION = 1.0f;

float smallestExtent(const btCollisionShape& shape)
{
    btTransform identity;
    identity.setIdentity();
    btVector3 min;
    btVector3 max;
    shape.getAabb(identity, min, max);
    const btVector3 size = (max - min).absolute();
    // Example: an AABB of 2 x 0.5 x 4 gives 0.5, so the thinnest dimension sets the CCD size.
    return std::min({size.x(), size.y(), size.z()});
}

// Continuous collision detection keeps small fast bodies from passing through
// walls; the children's own placements do not count.
float ccdSize(const btCollisionShape& shape)
{
    if (shape.getShapeType() != COMPOUND_SHAPE_PROXYTYPE)
        return smallestExtent(shape);
    const btCompoundShape& compound = static_cast<const btCompoundShape&>(shape);
    float size = NO_COMPOUND_CHILD;
    for (int i = 0; i < compound.getNumChildShapes(); ++i)
        size = std::min(size, smallestExtent(*compound.getChildShape(i)));
    return size;
}

} // namespace

ObjectFactory::ObjectFactory(Ogre::SceneManager* sceneManager,
                             boost::shared_ptr<physics::PhysicsSystem> physicsSystem)
    : EntityFactory(sceneManager), physicsSystem(physicsSystem)
{
}

// Bodies still in the world would outlive their objects there.
ObjectFactory::~ObjectFactory()
{
    for (const auto& entry : registry)
    {
        // Bodyless objects return an empty body and are skipped, as are objects whose physics is
        // disabled.
        if (entry.second->isPhysicsEnabled() && entry.second->getRigidBody())
            physicsSystem->removeRigidBody(entry.second->getRigidBody());
    }
}

boost::shared_ptr<Entity> ObjectFactory::create(Ogre::SceneNode* node, Ogre::Entity* entity,
                                                boost::shared_ptr<audio::SoundSource> soundSource,
                                                boost::shared_ptr<MotionState> motionState,
                                                boost::shared_ptr<EntityData> entityData)
{
    const ObjectData& data = static_cast<const ObjectData&>(*entityData);
    boost::shared_ptr<Object> object;
    if (data.hasBody)
    {
        boost::shared_ptr<audio::Sound> collisionSound = soundSource->createSound(data.collisionSoundEffect);
        boost::shared_ptr<audio::Sound> unlockSound = soundSource->createSound(data.unlockSoundEffect);
        boost::shared_ptr<btRigidBody> body = createRigidBody(motionState, data);
        physicsSystem->addRigidBody(body);
        object.reset(new Object(node, entity, body, data.shape, soundSource, motionState, collisionSound,
                                unlockSound, data.mask, data.castsShadows));
    }
    else
    {
        object.reset(new Object(node, entity, soundSource, motionState, data.mask, data.castsShadows));
    }
    using namespace boost::placeholders;
    // this is bound as a raw pointer, so the factory must outlive every signal its objects can
    // still fire.
    object->connectDestroyed(boost::bind(&ObjectFactory::onEntityDestroyed, this, _1));
    object->setId(registry.add(object));
    if (data.locked)
        object->freeze();
    return object;
}

boost::shared_ptr<btRigidBody> ObjectFactory::createRigidBody(boost::shared_ptr<MotionState> motionState,
                                                              const ObjectData& data)
{
    btVector3 inertia(0, 0, 0);
    // A zero mass leaves inertia at zero, which Bullet treats as a static body, and
    // calculateLocalInertia is skipped for it.
    if (data.mass != 0)
        data.shape->calculateLocalInertia(data.mass, inertia);
    boost::shared_ptr<btRigidBody> body(new btRigidBody(data.mass, motionState.get(), data.shape.get(), inertia));
    // This flag makes Bullet run the contact-added callback for this body's contacts.
    body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    if (data.isKinematic)
    {
        body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        // Kinematic bodies are moved by code, not by the solver, so they must never sleep. They
        // also skip the CCD and friction setup below.
        body->setActivationState(DISABLE_DEACTIVATION);
        return body;
    }
    // Example: a 0.2 x 1 x 1 box gets a threshold and a swept-sphere radius of 0.2, so CCD starts
    // once it moves more than 0.2 in a step.
    const float size = ccdSize(*data.shape);
    body->setCcdMotionThreshold(size);
    body->setCcdSweptSphereRadius(size);
    body->setFriction(DYNAMIC_FRICTION);
    return body;
}

void ObjectFactory::addToWorld(Entity* entity)
{
    physicsSystem->addRigidBody(static_cast<Object*>(entity)->getRigidBody());
}

void ObjectFactory::removeFromWorld(Entity* entity)
{
    physicsSystem->removeRigidBody(static_cast<Object*>(entity)->getRigidBody());
}

void ObjectFactory::onEntityDestroyed(Entity* entity)
{
    // Runs from the object's destroyed signal, so the registry drops its reference once the object
    // goes.
    eraseEntity(registry, entity);
}

void ObjectFactory::update(float dt)
{
    for (const auto& entry : sortedEntries(registry))
        entry.second->update(dt);
}

template <class Predicate>
ObjectFactory::ObjectList ObjectFactory::select(Predicate predicate) const
{
    ObjectList list(new utils::PointerList<Object>());
    for (const auto& entry : sortedEntries(registry))
    {
        if (predicate(*entry.second))
            list->add(entry.second);
    }
    return list;
}

ObjectFactory::ObjectList ObjectFactory::getObjectsWithMask(int mask) const
{
    return select([mask](const Object& object) { return object.getMask() == mask; });
}

ObjectFactory::ObjectList ObjectFactory::getObjectsWithMaskInRange(int min, int max) const
{
    // Both ends are inclusive: 3..5 picks masks 3, 4 and 5, and min > max gives an empty list.
    return select([min, max](const Object& object) { return min <= object.getMask() && object.getMask() <= max; });
}

ObjectFactory::ObjectList ObjectFactory::getAllObjects() const
{
    // Bodyless objects and static mass-0 bodies are left out. Frozen objects keep their mass, so
    // they stay in.
    return select([](const Object& object) { return !object.isMassless(); });
}

void ObjectFactory::destroyAll()
{
    // Each destroy fires onEntityDestroyed, which erases the entry, and the sorted copy keeps this
    // loop valid while that happens.
    for (const auto& entry : sortedEntries(registry))
        entry.second->destroy();
    registry.setLastId(-1);
}

} // namespace old_entities
