/*
 * Creates a live stage from a record and a seed. It loads the scene and starts its music, then
 * places groups, places batteries, drops random scene objects, locks objects, adds joints and
 * finally notes scare traps. Every draw comes from one Randomizer made from the seed, and the
 * draws happen in this fixed order. The usedSpawnPoints member is shared by the placing steps:
 * group placement fills it, and battery placement skips the points it lists.
 */
#include "game/rules/StageFactory.h"

#include <algorithm>
#include <cmath>
#include <iostream>

#include <BulletDynamics/ConstraintSolver/btHingeConstraint.h>
#include <BulletDynamics/ConstraintSolver/btSliderConstraint.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include "engine/core/utils/PointerList.h"
#include "engine/world/core/Core.h"
#include "engine/world/old_entities/EntitySystem.h"
#include "game/rules/ObjectMasks.h"

namespace tolvek
{

namespace
{

// With the default threshold of 80, only draws from 81 to 100 place a battery, which gives a
// 20-in-100 chance.
const int BATTERY_DRAW_MAX = 100;

// The body's box in its own frame: placed at the origin unturned for the
// measurement, then put back.
void localBounds(btRigidBody& body, btVector3& min, btVector3& max)
{
    const btTransform placed = body.getWorldTransform();
    // At the identity transform the box is the shape's own extent; the saved transform is restored
    // afterwards so the body does not move.
    body.setWorldTransform(btTransform::getIdentity());
    body.getAabb(min, max);
    body.setWorldTransform(placed);
}

void prepareJointBody(btRigidBody& body)
{
    body.setRestitution(0);
    body.setDamping(StageFactory::JOINT_DAMPING, StageFactory::JOINT_DAMPING);
}

void setJointParameters(btTypedConstraint& joint)
{
    // An axis of -1 applies the value to every axis of the constraint; a CFM of 0 makes the joint
    // rigid.
    joint.setParam(BT_CONSTRAINT_ERP, StageFactory::JOINT_ERROR_REDUCTION, -1);
    joint.setParam(BT_CONSTRAINT_CFM, 0, -1);
}

// Hinged about its own vertical axis at the narrower side of its box.
btTypedConstraint* makeHinge(btRigidBody& body)
{
    btVector3 min;
    btVector3 max;
    localBounds(body, min, max);
    // With min.x of -0.4 and max.x of 0.6, the pivot is 0.4 + 0.1 = 0.5 along the body's x, and
    // the hinge turns about y.
    const float pivot = std::min(std::fabs(min.x()), std::fabs(max.x())) + StageFactory::HINGE_OFFSET;
    btHingeConstraint* hinge = new btHingeConstraint(body, btVector3(pivot, 0, 0), btVector3(0, 1, 0), true);
    setJointParameters(*hinge);
    return hinge;
}

// Slides along its own z axis, out by most of its depth.
btTypedConstraint* makeSlider(btRigidBody& body)
{
    btVector3 min;
    btVector3 max;
    localBounds(body, min, max);
    // Columns: x (0, 0, 1), y (0, 1, 0), z (-1, 0, 0).
    const btTransform frame(btMatrix3x3(0, 0, -1, 0, 1, 0, 1, 0, 0), btVector3(0, 0, 0));
    btSliderConstraint* slider = new btSliderConstraint(body, frame, true);
    setJointParameters(*slider);
    slider->setLowerLinLimit(0);
    // The slider moves along the frame's x axis, which is the body's z. A depth of 0.5 gives
    // travel from 0 to 0.35, and it cannot go back past where it started.
    slider->setUpperLinLimit(StageFactory::SLIDER_TRAVEL * std::fabs(max.z() - min.z()));
    // Zero softness and restitution with full damping along the slide, at its limits and across it
    // stop bouncing and drift.
    slider->setSoftnessDirLin(0);
    slider->setRestitutionDirLin(0);
    slider->setDampingDirLin(1);
    slider->setSoftnessLimLin(0);
    slider->setRestitutionLimLin(0);
    slider->setDampingLimLin(1);
    slider->setSoftnessOrthoLin(0);
    slider->setRestitutionOrthoLin(0);
    slider->setDampingOrthoLin(1);
    return slider;
}

} // namespace

StageFactory::StageFactory(boost::shared_ptr<scenes::SceneFactory> sceneFactory,
                           boost::shared_ptr<physics::PhysicsSystem> physicsSystem)
    : sceneFactory(sceneFactory), physicsSystem(physicsSystem)
{
}

boost::shared_ptr<Stage> StageFactory::create(boost::shared_ptr<StageData> data, int seed)
{
    boost::shared_ptr<scenes::Scene> scene = sceneFactory->create(data->scene);
    scene->playMusic();
    // One randomizer per stage, so the same seed repeats every draw.
    utils::Randomizer randomizer(seed);
    boost::shared_ptr<Stage> stage(new Stage(data, scene, physicsSystem));
    // Cleared so that a previous stage's points do not block this one.
    usedSpawnPoints.clear();
    placeGroups(*stage, *data, randomizer);
    placeBatteries(*stage, *data, randomizer);
    applyRandomObjects(*stage, *data, randomizer);
    applyLockedObjects(*stage, *data);
    createJoints(*stage);
    stage->noteScareTraps();
    std::cout.flush();
    return stage;
}

void StageFactory::placeGroups(Stage& stage, const StageData& data, utils::Randomizer& randomizer)
{
    for (const auto& entry : data.groups)
    {
        // With no eligible point the group is skipped before any draw, and each copy skips alike.
        const std::vector<int> eligible = eligibleSpawnPoints(data, entry.first);
        if (eligible.empty())
            continue;
        const int point = eligible[randomizer.randomInt(0, static_cast<int>(eligible.size()) - 1)];
        const Group& group = *entry.second;
        // The point draw above is already spent when an empty group is skipped, so later draws
        // stay aligned.
        if (group.empty())
            continue;
        const int index = randomizer.randomInt(0, static_cast<int>(group.size()) - 1);
        std::cout << "\ngroup id = " << entry.first << " object id = " << index << " spawn point id = " << point;
        const GroupObjectData& object = *group.at(index);
        spawn(stage, object.objectData, object.mask, *data.spawnPoints.at(point));
        // The key is the current size, so the keys run 0, 1, 2 in placement order.
        usedSpawnPoints[static_cast<int>(usedSpawnPoints.size())] = point;
    }
}

// A point that qualifies under two require masks is listed twice, which
// doubles its chance; every copy does the same.
std::vector<int> StageFactory::eligibleSpawnPoints(const StageData& data, int group) const
{
    // Require masks are checked against the objects alive now, including those placed by groups
    // handled earlier in id order.
    boost::shared_ptr<old_entities::EntitySystem> entities = old_entities::EntitySystem::getInstance();
    std::vector<int> eligible;
    for (const auto& point : data.spawnPoints)
        for (const auto& reference : point.second->groups)
            if (reference.second == group &&
                (reference.first == 0 || !entities->getObjectsWithMask(reference.first)->empty()))
                eligible.push_back(point.first);
    std::sort(eligible.begin(), eligible.end());
    return eligible;
}

void StageFactory::placeBatteries(Stage& stage, const StageData& data, utils::Randomizer& randomizer)
{
    for (const auto& point : data.spawnPoints)
    {
        // Used points take no draw, so the number of draws follows the group placements.
        if (isUsed(point.first))
            continue;
        if (randomizer.randomInt(1, BATTERY_DRAW_MAX) <= data.batteryThreshold)
            continue;
        spawn(stage, data.battery, BATTERY_MASK, *point.second);
        usedSpawnPoints[static_cast<int>(usedSpawnPoints.size())] = point.first;
    }
}

void StageFactory::applyRandomObjects(Stage& stage, const StageData& data, utils::Randomizer& randomizer)
{
    for (const boost::shared_ptr<RandomObject>& object : data.randomObjects)
        if (randomizer.randomInt(1, 100) > object->probability)
            stage.removeSceneObject(object->object);
}

void StageFactory::applyLockedObjects(Stage& stage, const StageData& data)
{
    for (const boost::shared_ptr<LockedObject>& object : data.lockedObjects)
        stage.lockSceneObject(object->object, object->unlockerMask);
}

void StageFactory::createJoints(Stage& stage)
{
    boost::shared_ptr<old_entities::EntitySystem> entities = old_entities::EntitySystem::getInstance();
    // The range ends below BARRICADE_MASK, so barricades get no joint; objects without a rigid
    // body are skipped.
    const auto jointed = entities->getObjectsWithMaskInRange(DOOR_MASK, BARRICADE_MASK - 1);
    for (const auto& object : *jointed)
    {
        boost::shared_ptr<btRigidBody> body = object->getRigidBody();
        if (!body)
            continue;
        prepareJointBody(*body);
        // Objects of the door kind get a hinge; every other object in the range gets a slider.
        const bool door = objectKind(object->getMask()) == ObjectKind::DOOR;
        stage.addJoint(body, door ? makeHinge(*body) : makeSlider(*body));
        object->setCustomParameter(INTERACTIVE_SHADER_VALUE);
    }
}

void StageFactory::spawn(Stage& stage, boost::shared_ptr<old_entities::ObjectData> objectData, int mask,
                         const ObjectSpawnPoint& point)
{
    boost::shared_ptr<old_entities::Object> object =
        old_entities::EntitySystem::getInstance()->createObjectFromData(objectData, core::Core::DEFAULT, nullptr);
    object->moveTo(point.position, -1);
    object->rotateTo(point.orientation, -1);
    // On the live object only: the description is shared by every object of its entry.
    object->setMask(mask);
    // The description's name becomes the entry name that the dump prints for this object.
    stage.addObject(object, objectData->name);
}

bool StageFactory::isUsed(int spawnPoint) const
{
    // A linear scan over the recorded points, which are the map's values.
    for (const auto& used : usedSpawnPoints)
        if (used.second == spawnPoint)
            return true;
    return false;
}

} // namespace tolvek
