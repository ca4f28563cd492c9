/*
 * Represents a survivor character. The constructor checks the type and actions, finds the head,
 * shoulder and hand bones, hangs the flashlight on the hand and refreshes the flare and colour on
 * every actor update. Received network records go through applyHumanInfo to applyCharacterState,
 * which moves the actor and picks the walk action and noise level. Battery level and flashlight
 * state are mirrored into the info record. die and removeBody tear the survivor down in order, and
 * the berserker marks add or remove a battery drain surcharge.
 */
#include "game/characters/survivors/Human.h"

#include <cmath>
#include <stdexcept>
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <OgreBone.h>
#include <OgreLight.h>
#include <OgreSceneNode.h>
#include <OgreEntity.h>
#include <OgreTagPoint.h>
#include "engine/world/animations/Animation.h"
#include "engine/world/core/Core.h"
#include "engine/world/generic_character/CharacterData.h"
#include "engine/world/generic_character/FallSystem.h"
#include "engine/world/generic_character/Crouch.h"
#include "engine/world/generic_character/Move.h"
#include "engine/world/generic_game/Conversions.h"
#include "engine/world/old_entities/Actor.h"
#include "game/characters/survivors/Battery.h"
#include "game/characters/survivors/Die.h"
#include "game/characters/survivors/Flashlight.h"
#include "game/characters/survivors/HumanActions.h"
#include "game/characters/survivors/ItemActions.h"
#include "game/characters/survivors/Sprint.h"
#include "game/protocol/HumanInfo.h"

namespace tolvek
{

const float Human::SNAP_DISTANCE = 10.0f;

namespace
{
const char* const HEAD_BONE = "bn_head01";
const char* const SHOULDER_BONE = "be_R_shld01";
const char* const HAND_BONE = "be_flashlightHand";
// A quarter turn about the vertical axis.
const algebra::Quaternion QUARTER_TURN(0.707107f, 0, 0.707107f, 0);
const float LOOK_TIME = 0.05f;
const float HEAD_PITCH_LIMIT = 0.25f;
const float STATE_MOVE_TIME = 0.1f;
const float RUN_CLIP_RATE = 0.25f;
// Seen by a berserker, the flashlight drains 17% faster.
const float BERSERKER_SURCHARGE = 0.17f;

void requireAll(const HumanActions& actions)
{
    // A missing action of any kind throws before any part of the actor is touched.
    if (!actions.pickItem || !actions.pickBattery || !actions.pickDead || !actions.manipulate || !actions.sprint ||
        !actions.die)
        throw std::invalid_argument("A survivor needs every one of its actions.");
}

void setBone(Ogre::Bone* bone, const algebra::Quaternion& orientation)
{
    bone->setOrientation(generic_game::toOgreQuaternion(orientation));
}
} // namespace

Human::Human(boost::shared_ptr<generic_character::CharacterData> data, CharacterType type,
             boost::shared_ptr<generic_character::CharacterActions> actions,
             boost::shared_ptr<HumanActions> humanActions, boost::shared_ptr<Flashlight> flashlight,
             boost::shared_ptr<Inventory> inventory)
    : Character(data, actions), type(type), humanActions(humanActions), flashlight(flashlight), inventory(inventory),
      info(new HumanInfo), lookDirection(0, 0, 0), headOrientation(algebra::Quaternion::IDENTITY),
      shoulderOrientation(algebra::Quaternion::IDENTITY),
      headInterpolator(new algebra::Interpolator<algebra::Quaternion>),
      shoulderInterpolator(new algebra::Interpolator<algebra::Quaternion>)
{
    if (!isSurvivor(type))
        throw std::invalid_argument("A survivor's type must be 0 to 3.");
    if (!humanActions || !flashlight || !inventory)
        throw std::invalid_argument("A survivor needs its actions, flashlight and inventory.");
    requireAll(*humanActions);
    info->type = type;

    old_entities::Actor& actor = *data->actor;
    headBone = actor.getBone(HEAD_BONE);
    shoulderBone = actor.getBone(SHOULDER_BONE);
    handBone = actor.getBone(HAND_BONE);

    // The sprint and walk speeds are set on the shared actions, so every move action is tuned
    // here.
    actions->move->setReferenceSpeed(1.0f);
    actions->fastMove->setReferenceSpeed(2.0f);
    actions->crouchedFastMove->setReferenceSpeed(1.0f);
    actions->crouch->setMeshOffset(algebra::Vector3d(0, 0.4f, 0));

    const boost::shared_ptr<Sprint>& sprint = humanActions->sprint;
    // Each present sprint clip plays at a quarter of the sprint speed: a sprint speed of 4 gives
    // clip speed 1. Missing clips are skipped.
    for (const auto& clip : {sprint->getAnimation(), sprint->getSecondAnimation(), sprint->getThirdAnimation()})
        if (clip)
            clip->setSpeed(sprint->getSpeed() * RUN_CLIP_RATE, true);

    // The hand's scale must not stretch the flashlight.
    Ogre::TagPoint* hand = actor.getOgreEntity()->attachObjectToBone(HAND_BONE, flashlight->getModel(),
                                                                      generic_game::toOgreQuaternion(QUARTER_TURN));
    hand->setInheritScale(false);

    // The connection is kept so removeBody can cut it before the flashlight and actor are
    // destroyed; the callback uses this.
    actorUpdated = actor.connectUpdated([this]() { onActorUpdated(); });

    setLookDirection(algebra::Vector3d(0, 0, 1));
    // Manual control stops animations from overwriting the head and shoulder; die hands the bones
    // back.
    headBone->setManuallyControlled(true);
    shoulderBone->setManuallyControlled(true);

    // Taken from the drain at construction: (1/420) × 0.17 ≈ 0.000405 per second.
    berserkerDrainSurcharge = flashlight->getBattery()->drainPerSecond * BERSERKER_SURCHARGE;
}

Human::~Human() = default;

void Human::setLookDirection(const algebra::Vector3d& d)
{
    const algebra::Vector3d x(1, 0, 0);
    // The shoulder follows the whole direction, pitch included; only the head is limited below.
    shoulderInterpolator->start(shoulderOrientation, algebra::Quaternion(x, algebra::cross(d, x), d), LOOK_TIME);

    algebra::Vector3d limited = d;
    // The vertical part is clamped to ±0.25 before normalising: (0, 0.6, 0.8) becomes (0, 0.25,
    // 0.8), then ≈ (0, 0.298, 0.954).
    limited.setY(std::fmin(std::fmax(d.getY(), -HEAD_PITCH_LIMIT), HEAD_PITCH_LIMIT));
    lookDirection = algebra::normalised(limited);
    const algebra::Quaternion head(lookDirection, algebra::cross(lookDirection, x), -1.0f * x);
    headInterpolator->start(headOrientation, QUARTER_TURN * head, LOOK_TIME);
}

void Human::updateBones(float seconds)
{
    // Only running interpolations advance, but both bones are rewritten every call so nothing else
    // moves them.
    if (headInterpolator->isRunning())
        headOrientation = headInterpolator->update(seconds);
    setBone(headBone, headOrientation);
    if (shoulderInterpolator->isRunning())
        shoulderOrientation = shoulderInterpolator->update(seconds);
    setBone(shoulderBone, shoulderOrientation);
}

void Human::applyHumanInfo(boost::shared_ptr<HumanInfo> record)
{
    // The record itself replaces the old one, so later battery and flashlight writes go into the
    // received record.
    info = record;
    applyCharacterState(record->state);
}

void Human::applyCharacterState(boost::shared_ptr<CharacterStateInfo> state)
{
    old_entities::Actor& actor = *data->actor;
    const algebra::Vector3d position = state->position.toVector3d();
    const algebra::Quaternion orientation = state->orientation.toQuaternion();
    // Strictly beyond the distance: a survivor exactly 10 away still glides.
    const float time = (position - actor.getPosition()).length() > SNAP_DISTANCE ? -1.0f : STATE_MOVE_TIME;
    actor.moveTo(position, time);
    actor.rotateTo(orientation, time);

    // Crouching or standing is triggered only when the received state differs from the current
    // one.
    if (state->crouched && !isCrouching())
        crouch();
    else if (!state->crouched && isCrouching())
        stand();

    const boost::shared_ptr<Sprint>& sprint = humanActions->sprint;
    // still wins over sprinting, which wins over normalWalk; anything else is a slow walk.
    if (state->still)
    {
        sprint->setSprinting(false);
        idle();
        noiseLevel = QUIET;
    }
    else if (state->sprinting)
    {
        // A dead survivor reported as sprinting does not run, but still counts as running noise.
        if (!data->dead)
        {
            sprint->setDirection(state->strafe, state->forward);
            sprint->run();
        }
        noiseLevel = RUN_NOISE;
    }
    else if (state->normalWalk)
    {
        sprint->setSprinting(false);
        // A normal walk uses the fast move; the plain move below is the slow walk.
        moveFast(state->strafe, state->forward);
        noiseLevel = WALK_NOISE;
    }
    else
    {
        sprint->setSprinting(false);
        move(state->strafe, state->forward);
        noiseLevel = SLOW_WALK_NOISE;
    }
}

void Human::setBattery(float level)
{
    // NaN is ignored; anything else is clamped to [0, 1] in both the battery and the record.
    if (std::isnan(level))
        return;
    const float clamped = std::fmin(std::fmax(level, 0.0f), 1.0f);
    flashlight->getBattery()->level = clamped;
    info->batteryCharge = clamped;
}

float Human::getBattery() const
{
    return flashlight->getBattery()->level;
}

void Human::drainBattery(float seconds)
{
    Battery& battery = *flashlight->getBattery();
    // At the normal 1/420 per second, half a second takes about 0.0012 off. The record is updated
    // even when not draining.
    if (battery.draining)
        battery.level = std::fmin(std::fmax(battery.level - battery.drainPerSecond * seconds, 0.0f), 1.0f);
    info->batteryCharge = battery.level;
}

void Human::toggleFlashlight(bool updateInfo, bool playClick)
{
    // A toggle always counts as noise; setFlashlight counts only a real change.
    madeNoise = true;
    const bool on = !flashlight->isOn();
    flashlight->setOn(on, data->actor->isVisible(), playClick);
    if (updateInfo)
        info->flashlightOn = on;
}

void Human::setFlashlight(bool on, bool updateInfo)
{
    if (on != flashlight->isOn())
        madeNoise = true;
    // The click is always requested; setOn plays it only when the state actually changes.
    flashlight->setOn(on, data->actor->isVisible(), true);
    if (updateInfo)
        info->flashlightOn = on;
}

void Human::hide()
{
    data->actor->hide();
    // A destroyed flashlight has no light left to hide.
    if (flashlight->isDestroyed())
        return;
    // The on state is kept, so show can restore the light, drain and flare from it.
    flashlight->getLight()->setVisible(false);
    flashlight->getBattery()->draining = false;
    if (flashlight->getFlareNode())
        flashlight->getFlareNode()->setVisible(false, true);
}

void Human::show()
{
    old_entities::Actor& actor = *data->actor;
    actor.show();
    if (!flashlight->isDestroyed())
    {
        const bool on = flashlight->isOn();
        flashlight->getLight()->setVisible(on);
        flashlight->getBattery()->draining = on;
        if (flashlight->getFlareNode())
            flashlight->getFlareNode()->setVisible(on, true);
        flashlight->updateMaterial();
    }
    // A dead survivor gets the body's collision flags again after showing.
    if (data->dead)
        actor.getCollisionObject()->setCollisionFlags(Die::BODY_COLLISION_FLAGS);
}

void Human::removeBody()
{
    // Disconnecting first stops onActorUpdated from reaching the flashlight or actor once they are
    // destroyed.
    actorUpdated.disconnect();
    // The flashlight hangs on the actor's hand: it goes first.
    flashlight->destroy();
    data->actor->destroy();
    inventory->clear();
    humanActions->sprint->retire();
    // The fall system is unhooked from the core and dropped only if one was set.
    if (fallSystem)
    {
        fallSystem->remove(actions->fall);
        core::Core::getInstance()->removeEventHandler(fallSystem);
        fallSystem.reset();
    }
}

void Human::die(bool silent)
{
    const boost::shared_ptr<Manipulate>& manipulate = humanActions->manipulate;
    // The held object is let go even when the survivor is already dead.
    if (manipulate->isHolding())
        manipulate->release();
    if (data->dead)
        return;
    if (silent)
        humanActions->die->runSilently();
    else
        humanActions->die->run();
    // The head and shoulder go back to identity and to the animation system, so the death clip
    // controls them.
    for (Ogre::Bone* bone : {headBone, shoulderBone})
    {
        bone->setOrientation(Ogre::Quaternion::IDENTITY);
        bone->setManuallyControlled(false);
    }
    headOrientation = algebra::Quaternion::IDENTITY;
    shoulderOrientation = algebra::Quaternion::IDENTITY;
    headInterpolator->stop();
    shoulderInterpolator->stop();
}

void Human::markSeenByBerserker()
{
    // Repeat marks do nothing, so the surcharge is added only once.
    if (seenByBerserker)
        return;
    seenByBerserker = true;
    flashlight->getBattery()->drainPerSecond += berserkerDrainSurcharge;
}

void Human::unmarkSeenByBerserker()
{
    seenByBerserker = false;
    Battery& battery = *flashlight->getBattery();
    // Resets to 1/life rather than subtracting the surcharge, so any other change to the drain
    // rate is also undone.
    battery.drainPerSecond = 1.0f / battery.life;
}

bool Human::hasItemOrBodyTarget() const
{
    boost::shared_ptr<old_entities::Entity> target = humanActions->pickItem->getTarget();
    if (!target)
        target = humanActions->pickDead->getTarget();
    // The item target is preferred over a body. An entity with id −1 counts as no target.
    return target && target->getId() != -1;
}

bool Human::hasBatteryTarget() const
{
    const boost::shared_ptr<old_entities::Entity> target = humanActions->pickBattery->getTarget();
    return target && target->getId() != -1;
}

void Human::onActorUpdated()
{
    // Once the flashlight is destroyed there is nothing to update.
    if (flashlight->isDestroyed())
        return;
    const old_entities::Actor& actor = *data->actor;
    flashlight->updateFlare(actor.getBoneWorldPosition(handBone), actor.getBoneWorldOrientation(handBone));
    flashlight->updateColour();
}

} // namespace tolvek
