/*
 * An insanity effect in which monster arms rise around the local survivor, slow them on touch and
 * sink again before the effect ends. start raises the arms around the survivor found then. update
 * checks for contact, counts a grab's slowdown down and withdraws the arms RETRACT_MARGIN seconds
 * before the end. stop restores the survivor's speed. ObjectMonsterArms keeps a pool of twenty
 * objects made when a stage loads. It places each one by random tries checked with convex sweeps,
 * drops it to the floor and turns it toward the survivor.
 */
#include "game/characters/monsters/MonsterArmsEffect.h"

#include <stdexcept>

#include "engine/media/audio/Sound.h"
#include "engine/world/animations/Animation.h"
#include "engine/world/generic_character/CharacterActions.h"
#include "engine/world/generic_character/Move.h"
#include "engine/world/old_entities/Actor.h"
#include "engine/world/old_entities/EntitySystem.h"
#include "engine/world/old_entities/Object.h"
#include "engine/world/physics/AllButMeContactResultCallback.h"
#include "engine/world/physics/ClosestConvexResultCallback.h"
#include "engine/world/physics/CollisionTester.h"
#include "engine/world/physics/Conversions.h"
#include "game/characters/insanity/InsanityEffects.h"
#include "game/characters/survivors/Human.h"
#include "game/characters/survivors/HumanActions.h"
#include "game/characters/survivors/Sprint.h"

namespace tolvek
{

const float MonsterArmsEffect::GRABBED_SPEED = 0.2f;
const float MonsterArmsEffect::GRAB_SECONDS = 3.0f;
const int ObjectMonsterArms::ARM_MASK = 503;

namespace
{

const float RETRACT_MARGIN = 2.0f;
const int ARM_COUNT = 20;
const int PLACEMENT_TRIES = 15;
const float MIN_DISTANCE = 5.0f;
const float MAX_DISTANCE = 10.0f;
const float BELOW_FEET = 0.7f;
const float DROP_DEPTH = 50.0f;
const float ABOVE_FLOOR = 0.08f;
const float MIN_SPAWN_SPEED = 0.2f;
const float MAX_SPAWN_SPEED = 1.8f;
const char ARM_ENTRY[] = "monster_arm";
const char SPAWN_CLIP[] = "spawn";
const char LOOP_CLIP[] = "loop";
const int LOOP_CLIPS = 3;

const algebra::Vector3d UP(0, 1, 0);

// A missing clip throws, so create fails when the stage loads rather than later in raise.
boost::shared_ptr<animations::Animation> clip(const old_entities::Object& arm, const std::string& name)
{
    const boost::shared_ptr<animations::Animation> found = arm.getAnimation(name);
    if (!found)
        throw std::runtime_error("The object \"" + std::string(ARM_ENTRY) + "\" has no animation \"" + name + "\"");
    return found;
}

// A hidden arm also loses its physics, so it neither blocks nor touches anything.
void hideArm(old_entities::Object& arm)
{
    arm.hide();
    arm.disablePhysics();
}

} // namespace

MonsterArmsEffect::MonsterArmsEffect(boost::shared_ptr<MonsterArms> arms, boost::shared_ptr<LocalSurvivor> local,
                                     boost::shared_ptr<audio::Sound> gaspingGirl,
                                     boost::shared_ptr<audio::Sound> gasping)
    : InsanityEffect(500, 110, 150, 20), arms(arms), local(local), gaspingGirl(gaspingGirl), gasping(gasping)
{
}

boost::signals2::connection MonsterArmsEffect::connectGrabbed(const GrabbedSignal::slot_type& slot)
{
    return grabbed.connect(slot);
}

void MonsterArmsEffect::onStageLoaded(boost::shared_ptr<Stage> /*stage*/)
{
    arms->create();
}

void MonsterArmsEffect::onStageUnloaded()
{
    arms->destroy();
}

void MonsterArmsEffect::start()
{
    // With no survivor the arms stay hidden, and update returns early, so no withdraw happens
    // either.
    survivor = local->find();
    if (survivor)
        arms->raise(*survivor, [this](float a, float b) { return drawFloat(a, b); },
                    [this](int a, int b) { return drawInt(a, b); });
    retracted = false;
    // For example, a duration of 20 seconds withdraws the arms after 18, leaving time for the
    // reversed spawn clip to play.
    retractTimer = getDuration() - RETRACT_MARGIN;
    // -1 means ready to grab. A positive value is the seconds of slowdown left.
    grabCooldown = -1.0f;
}

void MonsterArmsEffect::update(float elapsed)
{
    // A survivor that died or left meanwhile is no longer caught.
    survivor = local->find();
    if (!survivor)
        return;
    // No contact is checked while cooling down. One touch slows the survivor for GRAB_SECONDS (3
    // s), after which speed returns to 1 and the next touch can grab again.
    if (grabCooldown < 0)
    {
        if (arms->touches(*survivor))
            grab(*survivor);
    }
    else
    {
        grabCooldown -= elapsed;
        if (grabCooldown <= 0)
        {
            setSpeed(*survivor, 1.0f);
            grabCooldown = -1.0f;
        }
    }
    retractTimer -= elapsed;
    // retracted limits withdraw to one call. The timer only advances on ticks where a survivor is
    // found.
    if (!retracted && retractTimer < 0)
    {
        retracted = true;
        arms->withdraw([this](float a, float b) { return drawFloat(a, b); });
    }
}

void MonsterArmsEffect::grab(Human& caught)
{
    const boost::shared_ptr<Sprint> sprint = caught.getHumanActions()->sprint;
    // Sprint is stopped and stamina emptied, so the caught survivor cannot sprint out of the
    // slowdown.
    sprint->setSprinting(false);
    sprint->getStamina()->setCurrent(0);
    // SURVIVOR_0 gets one gasp and every other type the other. A null sound is skipped.
    const boost::shared_ptr<audio::Sound>& gasp = caught.getType() == SURVIVOR_0 ? gaspingGirl : gasping;
    if (gasp)
        gasp->play();
    // The same multiplier, 0.2, is set on both the normal and the fast move.
    setSpeed(caught, GRABBED_SPEED);
    grabCooldown = GRAB_SECONDS;
    grabbed();
}

void MonsterArmsEffect::setSpeed(Human& target, float multiplier)
{
    const boost::shared_ptr<generic_character::CharacterActions> actions = target.getActions();
    actions->move->setSpeedMultiplier(multiplier);
    actions->fastMove->setSpeedMultiplier(multiplier);
}

void MonsterArmsEffect::stop()
{
    if (survivor)
        setSpeed(*survivor, 1.0f);
    arms->hide();
}

void MonsterArmsEffect::reset()
{
    // Unlike stop, reset leaves the survivor's speed as it is.
    survivor.reset();
    arms->hide();
}

ObjectMonsterArms::ObjectMonsterArms(boost::shared_ptr<old_entities::EntitySystem> entities,
                                     boost::shared_ptr<physics::CollisionTester> collisionTester)
    : entities(entities), collisionTester(collisionTester)
{
}

void ObjectMonsterArms::create()
{
    // Destroying first means a repeated load does not leave the previous pool behind.
    destroy();
    for (int i = 0; i < ARM_COUNT; ++i)
    {
        const boost::shared_ptr<old_entities::Object> arm = entities->createObject(ARM_ENTRY, "Default", nullptr);
        // The clips are fetched here only to check that they exist.
        clip(*arm, SPAWN_CLIP);
        for (int loop = 1; loop <= LOOP_CLIPS; ++loop)
            clip(*arm, LOOP_CLIP + std::to_string(loop));
        hideArm(*arm);
        objects.push_back(arm);
    }
}

void ObjectMonsterArms::destroy()
{
    for (const auto& arm : objects)
        if (!arm->isDestroyed())
            arm->destroy();
    objects.clear();
}

void ObjectMonsterArms::raise(const Human& survivor, const RandomFloat& randomFloat, const RandomInt& randomInt)
{
    // Arms that found no spot stay hidden and without physics, but they still go through the drop,
    // orientation and clip steps below.
    for (const auto& arm : objects)
        if (place(*arm, survivor, randomFloat))
        {
            arm->show();
            arm->enablePhysics();
        }
    for (const auto& arm : objects)
        drop(*arm);
    const algebra::Vector3d target = survivor.getActor()->getPosition();
    for (const auto& arm : objects)
    {
        algebra::Vector3d toSurvivor = target - arm->getPosition();
        // The height difference is dropped so the arm stays upright and only turns about the
        // vertical.
        toSurvivor = algebra::normalised(algebra::Vector3d(toSurvivor.getX(), 0, toSurvivor.getZ()));
        // The basis puts UP on the arm's y axis and the flat direction to the survivor on its z
        // axis.
        arm->setOrientation(algebra::Quaternion(algebra::cross(UP, toSurvivor), UP, toSurvivor));
    }
    for (const auto& arm : objects)
    {
        const boost::shared_ptr<animations::Animation> spawn = clip(*arm, SPAWN_CLIP);
        // Each arm rises at a random speed between 0.2 and 1.8, then plays one of the loop clips
        // "loop1" to "loop3" at random.
        spawn->setSpeed(randomFloat(MIN_SPAWN_SPEED, MAX_SPAWN_SPEED), true);
        arm->enqueueAnimation(spawn);
        arm->enqueueAnimation(clip(*arm, LOOP_CLIP + std::to_string(randomInt(1, LOOP_CLIPS))));
    }
}

bool ObjectMonsterArms::place(old_entities::Object& arm, const Human& survivor, const RandomFloat& randomFloat)
{
    const algebra::Vector3d origin = survivor.getActor()->getPosition();
    for (int attempt = 0; attempt < PLACEMENT_TRIES; ++attempt)
    {
        const algebra::Vector3d direction = horizontalDirection(randomFloat(0, 4));
        const float distance = randomFloat(MIN_DISTANCE, MAX_DISTANCE);
        // The spot is 5 to 10 units from the survivor, in a direction from horizontalDirection,
        // and 0.7 below their feet.
        const algebra::Vector3d spot = origin + distance * direction - BELOW_FEET * UP;
        arm.setPosition(spot);
        // A spot counts only if a sweep from the survivor to it hits nothing besides the arm and
        // the survivor (fraction 1). After 15 failures the arm stays at the last spot tried and is
        // reported unplaced.
        if (sweep(arm, origin, spot, &survivor) >= 1.0f)
            return true;
    }
    return false;
}

void ObjectMonsterArms::drop(old_entities::Object& arm)
{
    const algebra::Vector3d from = arm.getPosition();
    const algebra::Vector3d to = from - DROP_DEPTH * UP;
    // The arm is swept up to 50 units down. For example, a hit at fraction 0.1 lands it 5 units
    // down, then 0.08 above that point. With nothing below, the arm is hidden.
    const float fraction = sweep(arm, from, to, nullptr);
    if (fraction < 1.0f)
        arm.setPosition(from + fraction * (to - from) + ABOVE_FLOOR * UP);
    else
        hideArm(arm);
}

float ObjectMonsterArms::sweep(old_entities::Object& arm, const algebra::Vector3d& from, const algebra::Vector3d& to,
                               const Human* survivor)
{
    const boost::shared_ptr<btConvexShape> shape = arm.getConvexShape();
    // Without a tester or a shape the sweep reports no hit. Then place accepts its first spot and
    // drop hides the arm.
    if (!collisionTester || !shape)
        return 1.0f;
    physics::ClosestConvexResultCallback result;
    if (const auto body = arm.getCollisionObject())
        result.addIgnored(body.get());
    if (survivor)
        if (const auto body = survivor->getActor()->getCollisionObject())
            result.addIgnored(body.get());
    const btTransform start(btQuaternion::getIdentity(), physics::toBtVector3(from));
    const btTransform end(btQuaternion::getIdentity(), physics::toBtVector3(to));
    collisionTester->convexSweepTest(shape, start, end, result);
    // The fraction runs from 0 at from to 1 at to.
    return result.hasHit() ? static_cast<float>(result.m_closestHitFraction) : 1.0f;
}

void ObjectMonsterArms::withdraw(const RandomFloat& randomFloat)
{
    for (const auto& arm : objects)
    {
        const boost::shared_ptr<animations::Animation> spawn = clip(*arm, SPAWN_CLIP);
        // A negative speed plays the spawn clip backwards, so each arm sinks at its own random
        // pace.
        spawn->setSpeed(randomFloat(-MAX_SPAWN_SPEED, -MIN_SPAWN_SPEED), true);
        arm->enqueueAnimation(spawn);
    }
}

void ObjectMonsterArms::hide()
{
    for (const auto& arm : objects)
        if (!arm->isDestroyed())
            hideArm(*arm);
}

bool ObjectMonsterArms::touches(const Human& survivor)
{
    const boost::shared_ptr<btCollisionObject> body = survivor.getActor()->getCollisionObject();
    if (!collisionTester || !body)
        return false;
    // The contact test starts from the survivor's body and collects every object touching it.
    physics::AllButMeContactResultCallback contacts(body.get());
    collisionTester->contactTest(body, contacts);
    for (const auto& arm : objects)
        if (arm->getMask() == ARM_MASK && arm->isVisible() && contacts.getTouching().count(arm->getCollisionObject().get()))
            return true;
    return false;
}

} // namespace tolvek
