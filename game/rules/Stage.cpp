/*
 * Holds one loaded level: its scene, the objects placed on it with the entry each came from, the
 * joints it owns, the ids of its scare traps, and one StageState object. The factory fills it
 * through addObject, addJoint and then noteScareTraps. During play, destroyObject records ids.
 * Each makeState call rewrites the same state object, so a pointer handed out earlier sees later
 * snapshots. Teardown removes the joints before the scene and objects go, because each joint
 * refers to a body.
 */
#include "game/rules/Stage.h"

#include <BulletDynamics/ConstraintSolver/btTypedConstraint.h>
#include <BulletDynamics/Dynamics/btDynamicsWorld.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>
#include <boost/make_shared.hpp>

#include "engine/world/old_entities/EntitySystem.h"
#include "engine/world/physics/PhysicsSystem.h"
#include "game/rules/ObjectMasks.h"

namespace tolvek
{

Stage::Stage(boost::shared_ptr<StageData> data, boost::shared_ptr<scenes::Scene> scene,
             boost::shared_ptr<physics::PhysicsSystem> physicsSystem)
    : data(data), state(boost::make_shared<StageState>()), scene(scene), physicsSystem(physicsSystem)
{
}

Stage::~Stage()
{
    // After clear there are no joints left, so this does nothing; otherwise the joints leave the
    // world here.
    removeJoints();
}

void Stage::clear()
{
    if (cleared)
        return;
    cleared = true;
    // Joints go first, while the bodies they bind still exist.
    removeJoints();
    scene->unload();
    for (const boost::shared_ptr<old_entities::Object>& object : objects)
        object->destroy();
    objects.clear();
}

void Stage::removeJoints()
{
    const boost::shared_ptr<btDynamicsWorld> world = physicsSystem->getWorld();
    for (Joint& joint : joints)
    {
        btTypedConstraint* constraint = joint.constraint.get();
        // The world forgets it and drops the bodies' references; a body that
        // is out of the world kept its references, so they go here as well.
        world->removeConstraint(constraint);
        constraint->getRigidBodyA().removeConstraintRef(constraint);
        constraint->getRigidBodyB().removeConstraintRef(constraint);
    }
    // Clearing the vector frees each constraint through its unique_ptr and drops the body handle,
    // so it must come after every constraint is detached.
    joints.clear();
}

boost::shared_ptr<StageState> Stage::makeState()
{
    // Only the moved-object list is rebuilt; destroyedObjects keeps growing across calls.
    state->objects.clear();
    boost::shared_ptr<utils::PointerList<old_entities::Object>> movable =
        old_entities::EntitySystem::getInstance()->getObjectsWithMaskInRange(DOOR_MASK, LAST_BARRICADE_MASK);
    for (const boost::shared_ptr<old_entities::Object>& object : *movable)
    {
        // Static objects and those still where the scene put them are left out, so the state lists
        // only what moved.
        if (object->isStatic() || scene->isObjectAtStart(object))
            continue;
        boost::shared_ptr<ObjectInfo> info = boost::make_shared<ObjectInfo>();
        info->id = object->getId();
        info->position = Vector3dInfo(object->getPosition());
        info->orientation = QuaternionInfo(object->getOrientation());
        state->objects.add(info);
    }
    return state;
}

void Stage::destroyObject(int id)
{
    destroyObject(old_entities::EntitySystem::getInstance()->getObject(id));
}

void Stage::destroyObject(boost::shared_ptr<old_entities::Object> object)
{
    if (!object)
        return;
    state->destroyedObjects.push_back(object->getId());
    object->destroy();
    objects.remove(object);
}

void Stage::lockSceneObject(const std::string& name, int unlockerMask)
{
    if (boost::shared_ptr<old_entities::Object> object = scene->getObject(name))
    {
        // The unlocker mask is added to the current one: a mask of 4 with an unlocker of 16
        // becomes 20.
        object->setMask(object->getMask() + unlockerMask);
        object->freeze();
    }
}

void Stage::removeSceneObject(const std::string& name)
{
    if (boost::shared_ptr<old_entities::Object> object = scene->getObject(name))
        object->destroy();
}

void Stage::addObject(boost::shared_ptr<old_entities::Object> object, const std::string& entryName)
{
    objects.add(object);
    entryNames[object->getId()] = entryName;
}

void Stage::addJoint(boost::shared_ptr<btRigidBody> body, btTypedConstraint* constraint)
{
    Joint joint{body, std::unique_ptr<btTypedConstraint>(constraint)};
    body->addConstraintRef(constraint);
    // A body out of the world brings its joint along when it comes back.
    if (body->isInWorld())
        physicsSystem->getWorld()->addConstraint(constraint, false);
    joints.push_back(std::move(joint));
}

void Stage::noteScareTraps()
{
    const auto traps = old_entities::EntitySystem::getInstance()->getObjectsWithMask(SCARE_TRAP_MASK);
    for (const auto& trap : *traps)
        scareTraps.insert(trap->getId());
}

std::string Stage::getEntryName(int id) const
{
    auto found = entryNames.find(id);
    return found == entryNames.end() ? std::string() : found->second;
}

} // namespace tolvek
