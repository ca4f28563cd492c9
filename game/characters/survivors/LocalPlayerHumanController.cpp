/*
 * Drives the local player's survivor. The constructor checks the services, ties the camera to the
 * actor's camera bone, builds the look control and ends any spectating. handle runs at FREQUENCY
 * and does the per-tick work: bones, aiming of the pick and grab actions, effects, battery drain
 * and flashlight intensity. update reads look, crouch and movement from keys or gamepad sticks,
 * picks sprint, walk or slow walk with its noise level, and writes the motion into the record that
 * getHumanInfo fills with the actor's pose. release undoes the view, effects and camera once.
 */
#include "game/characters/survivors/LocalPlayerHumanController.h"

#include "game/characters/LookSettings.h"

#include "game/characters/Targets.h"

#include <cmath>
#include <stdexcept>
#include <OIS/OISMouse.h>
#include <OgreCamera.h>
#include <OgreCompositorInstance.h>
#include "engine/media/graphics/PostProcessingSystem.h"
#include "engine/world/generic_game/BoneCameraPositioner.h"
#include "engine/world/generic_game/CameraController.h"
#include "engine/world/generic_game/CameraRotator.h"
#include "engine/world/generic_game/Conversions.h"
#include "engine/world/old_entities/Actor.h"
#include "game/characters/LookInput.h"
#include "game/characters/survivors/Flashlight.h"
#include "game/characters/survivors/Human.h"
#include "game/characters/survivors/HumanActions.h"
#include "game/characters/survivors/ItemActions.h"
#include "game/characters/survivors/LocalPlayerHumanEffects.h"
#include "game/characters/survivors/RemotePlayerHumanController.h"
#include "game/characters/survivors/Sprint.h"
#include "game/characters/survivors/SurvivorServices.h"
#include "game/protocol/GameSettings.h"
#include "game/protocol/HumanInfo.h"
#include "game/session/Controls.h"

namespace tolvek
{

// Seconds after death before spectating starts, when the settings allow spectators.
const float LocalPlayerHumanController::SPECTATING_DELAY = 5.0f;

namespace
{
const algebra::Vector3d CAMERA_OFFSET(0, 0, 0.05f);
// Forward input below this, such as the -0.5 of moving back or 0 when only strafing, ends any
// sprint and drops a pending run request.
const float RUN_FORWARD = 0.5f;

void requireServices(const LocalPlayerHumanController::Services& services)
{
    // view and postProcessing may be empty; every other service is required.
    if (!services.items || !services.spectator || !services.camera || !services.effects || !services.statueUpdate ||
        !services.controls || !services.settings)
        throw std::invalid_argument("The local survivor's controller is missing a service.");
}
} // namespace

LocalPlayerHumanController::LocalPlayerHumanController(boost::shared_ptr<Human> human, const Services& services)
    : HumanController(human), events::EventHandler(FREQUENCY), services(services), info(new HumanInfo)
{
    requireServices(services);
    info->type = human->getType();
    const boost::shared_ptr<old_entities::Actor> actor = human->getActor();
    services.camera->setOrientation(Ogre::Quaternion::IDENTITY);
    cameraPositioner.reset(new generic_game::BoneCameraPositioner(services.camera, actor, CAMERA_OFFSET,
                                                                  actor->getBone("bn_camera"), false));
    boost::shared_ptr<generic_game::CameraRotator> rotator(
        new generic_game::CameraRotator(services.camera, actor, PITCH_LIMIT_DEGREES));
    cameraController.reset(
        new generic_game::CameraController(rotator, LOOK_SENSITIVITY, LOOK_MULTIPLIER, false, false));
    if (services.view)
        services.view->setEnabled(true);
    // Once spectating starts, the callback stops the camera from following the body.
    spectatingConnection = services.spectator->connectSpectating([this]() { onSpectating(); });
    // A player who joined a running game watched the others until now.
    services.spectator->stopSpectating();
}

LocalPlayerHumanController::~LocalPlayerHumanController() = default;

void LocalPlayerHumanController::applyHumanInfo(boost::shared_ptr<HumanInfo> /*info*/) {}

void LocalPlayerHumanController::release(bool removeBody)
{
    // The body is removed on every call that asks for it, even after release; the rest runs only
    // once, guarded by released.
    if (removeBody)
        human->removeBody();
    if (released)
        return;
    released = true;
    if (services.view)
        services.view->setEnabled(false);
    // Added again with the next local survivor.
    if (services.postProcessing)
        services.postProcessing->removeCompositor("HumanView");
    services.view = nullptr;
    services.effects->stop();
    spectatingConnection.disconnect();
    cameraPositioner->stop();
}

bool LocalPlayerHumanController::handle(float elapsed)
{
    human->updateBones(elapsed);
    const HumanActions& actions = *human->getHumanActions();
    // All three pick actions aim each tick, so a grab press in buttonPressed reads current
    // targets.
    actions.pickItem->run();
    actions.pickBattery->run();
    actions.pickDead->run();
    // Aiming for a new grab pauses while an object is held.
    if (!actions.manipulate->isHolding())
        actions.manipulate->run();
    services.effects->update(elapsed);
    services.statueUpdate->update();
    // The drain comes before the intensity update, which also takes whether the Berserker sees the
    // survivor.
    human->drainBattery(elapsed);
    human->getFlashlight()->updateIntensity(elapsed, human->isSeenByBerserker());
    return true;
}

bool LocalPlayerHumanController::update(float dt)
{
    // A dead survivor only runs the death countdown and the spectating request; no look or
    // movement is read.
    if (human->isDead())
    {
        updateDead(dt);
        return true;
    }
    look(dt);
    const Controls& controls = *services.controls;
    // Crouch is held, not toggled: letting go of the key, or losing the control, stands the
    // survivor up, and crouching can't begin during a sprint.
    if (human->isCrouching() && !isHeld(CROUCH, controls.crouch))
        human->stand();
    else if (!human->getHumanActions()->sprint->isSprinting() && !human->isCrouching() &&
             isHeld(CROUCH, controls.crouch))
        human->crouch();

    float strafe = 0;
    float forward = 0;
    bool moving = false;
    bool walk = true;
    readMovement(strafe, forward, moving, walk);

    Sprint& sprint = *human->getHumanActions()->sprint;
    if (forward < RUN_FORWARD)
    {
        runRequested = false;
        sprint.setSprinting(false);
    }
    CharacterStateInfo& state = *info->state;
    if (!moving)
    {
        stayStill();
        return true;
    }
    state.still = false;
    state.strafe = strafe;
    state.forward = forward;
    // A sprint goes on while sprinting or starts from a run press; it is refused while crouched,
    // or at its start when stamina can't begin one. The request is used up either way, and a
    // refused one falls through to walking.
    if (sprint.isSprinting() || runRequested)
    {
        runRequested = false;
        const bool refused = human->isCrouching() || (!sprint.isSprinting() && !sprint.getStamina()->canStart());
        if (!refused)
        {
            sprint.setDirection(strafe, forward);
            sprint.run();
            // The loudest noise level; returning here skips the walk branch that would turn the
            // sprint off.
            human->setNoiseLevel(Human::RUN_NOISE);
            state.normalWalk = false;
            state.sprinting = true;
            return true;
        }
    }
    sprint.setSprinting(false);
    state.sprinting = false;
    state.normalWalk = walk;
    // walk is the normal pace: moveFast with walk noise. Holding slow-walk, or a stick tilted no
    // further than STICK_WALK, gives move with slow-walk noise.
    if (walk)
    {
        human->moveFast(strafe, forward);
        human->setNoiseLevel(Human::WALK_NOISE);
    }
    else
    {
        human->move(strafe, forward);
        human->setNoiseLevel(Human::SLOW_WALK_NOISE);
    }
    return true;
}

void LocalPlayerHumanController::readMovement(float& strafe, float& forward, bool& moving, bool& walk) const
{
    const Controls& controls = *services.controls;
    // Forward wins over back and left over right when both are held; back is half speed.
    if (isHeld(MOVE_FORWARD, controls.moveForward))
        forward = 1.0f;
    else if (isHeld(MOVE_BACK, controls.moveBack))
        forward = -0.5f;
    if (isHeld(MOVE_LEFT, controls.moveLeft))
        strafe = 1.0f;
    else if (isHeld(MOVE_RIGHT, controls.moveRight))
        strafe = -1.0f;
    moving = forward != 0 || strafe != 0;
    walk = !slowWalkHeld;
    // When the keys already give a value beyond the dead zone, the sticks are not read.
    if (std::fabs(forward) > STICK_DEAD_ZONE || std::fabs(strafe) > STICK_DEAD_ZONE)
        return;
    for (const auto& entry : joysticks)
    {
        const algebra::Vector3d stick = entry.second->getPrimaryStick();
        // Each stick read overwrites walk, and each axis is reduced to a full step with inverted
        // sign: a stick at x = 0.8, y = -0.9 gives strafe -1 and forward 1.
        walk = std::fabs(stick.getX()) > STICK_WALK || std::fabs(stick.getY()) > STICK_WALK;
        bool given = false;
        if (std::fabs(stick.getX()) > STICK_DEAD_ZONE)
        {
            strafe = stick.getX() > 0 ? -1.0f : 1.0f;
            given = true;
        }
        if (std::fabs(stick.getY()) > STICK_DEAD_ZONE)
        {
            forward = stick.getY() > 0 ? -1.0f : 1.0f;
            given = true;
        }
        moving = moving || given;
        // The first stick beyond the dead zone decides; with no stick moved, walk ends as the last
        // stick's value.
        if (given)
            return;
    }
}

bool LocalPlayerHumanController::isHeld(int control, int code) const
{
    // A control taken away by setDisabledControl reads as not held even while its key is down.
    return control != disabledControl && isButtonDown(code);
}

void LocalPlayerHumanController::look(float dt)
{
    const LookInput motion = readLookInput(*services.controls, mouse, joysticks);
    // The look motion is cut to whole units before it reaches the camera and the held object.
    const int turnX = static_cast<int>(motion.x);
    cameraController->rotate(turnX, static_cast<int>(motion.y));
    // A held object turns with the look's sideways motion, as the camera did.
    human->getHumanActions()->manipulate->hold(dt, turnX);

    const boost::shared_ptr<old_entities::Actor> actor = human->getActor();
    // The camera's world direction is turned into the actor's own frame; when uprightLookDirection
    // gives none, the look direction stays as it was.
    const algebra::Vector3d seen = algebra::conjugate(actor->getOrientation()) *
                                   generic_game::toVector3d(services.camera->getDerivedDirection());
    algebra::Vector3d direction;
    if (uprightLookDirection(seen, direction))
        human->setLookDirection(direction);
}

void LocalPlayerHumanController::updateDead(float dt)
{
    LocalPlayerHumanEffects& effects = *services.effects;
    effects.startDeathCountdown();
    effects.updateDeathCountdown(dt);
    // spectatingStarted makes the spectating request only once; with spectators disallowed it is
    // never made.
    if (services.settings->spectatorsAllowed && !spectatingStarted)
    {
        spectatingStarted = true;
        services.spectator->startSpectating(SPECTATING_DELAY);
    }
}

void LocalPlayerHumanController::stayStill()
{
    // Also run on pause, so the noise and the record's motion drop to rest at once.
    human->idle();
    human->setNoiseLevel(Human::QUIET);
    CharacterStateInfo& state = *info->state;
    state.still = true;
    state.normalWalk = false;
    state.sprinting = false;
    state.strafe = 0;
    state.forward = 0;
}

void LocalPlayerHumanController::onPaused()
{
    // Pausing drops the run request, lets go of a held object and ends the sprint before the
    // survivor is stilled.
    runRequested = false;
    letGo();
    human->getHumanActions()->sprint->setSprinting(false);
    stayStill();
}

void LocalPlayerHumanController::buttonPressed(int code, int /*device*/, unsigned char /*text*/)
{
    if (human->isDead())
        return;
    const Controls& controls = *services.controls;
    const HumanActions& actions = *human->getHumanActions();
    // Grab picks in a fixed order: item, then a dead body's items, then battery, each as a request
    // to the item system; only with none aimed does it try to grab an object. If the grab holds,
    // the press ends there; otherwise the same code can still match the other bindings.
    if (code == controls.grab)
    {
        const boost::shared_ptr<old_entities::Entity> item = actions.pickItem->getTarget();
        const boost::shared_ptr<old_entities::Entity> body = actions.pickDead->getTarget();
        const boost::shared_ptr<old_entities::Entity> battery = actions.pickBattery->getTarget();
        if (hasTarget(item))
            return services.items->requestPickItem(human->getType(), item->getId());
        if (hasTarget(body))
            return services.items->requestTakeDeadItems(human->getType(), body->getId());
        if (hasTarget(battery))
            return services.items->requestPickItem(human->getType(), battery->getId());
        actions.manipulate->grab();
        if (actions.manipulate->isHolding())
            return;
    }
    // Ignored while the flashlight is disabled; the toggle updates the record and plays the click.
    if (code == controls.switchFlashlight && !flashlightDisabled)
        human->toggleFlashlight(true, true);
    // Run only sets a request; update turns it into a sprint on the next forward move.
    if (code == controls.run && disabledControl != RUN)
        runRequested = true;
    if (code == controls.slowWalk)
        slowWalkHeld = true;
}

void LocalPlayerHumanController::buttonReleased(int code, int /*device*/)
{
    if (human->isDead())
        return;
    if (code == services.controls->slowWalk)
        slowWalkHeld = false;
    // Releasing grab drops what is held, so objects are carried only while the key is down.
    if (code == services.controls->grab)
        letGo();
}

void LocalPlayerHumanController::letGo()
{
    const boost::shared_ptr<Manipulate>& manipulate = human->getHumanActions()->manipulate;
    if (manipulate->isHolding())
        manipulate->release();
}

boost::shared_ptr<HumanInfo> LocalPlayerHumanController::getHumanInfo()
{
    const boost::shared_ptr<old_entities::Actor> actor = human->getActor();
    CharacterStateInfo& state = *info->state;
    // The same record object is refreshed in place and returned each time, so every caller holds
    // the one record; flashlightOn is read from the survivor's own record.
    state.position = Vector3dInfo(actor->getPosition());
    state.orientation = QuaternionInfo(actor->getOrientation());
    state.crouched = human->isCrouching();
    info->lookDirection = Vector3dInfo(human->getLookDirection());
    info->flashlightOn = human->getInfo()->flashlightOn;
    info->batteryCharge = human->getBattery();
    info->lightFactor = human->getFlashlight()->getIntensity();
    return info;
}

bool LocalPlayerHumanController::isCameraFollowing() const
{
    return !cameraPositioner->isStopped();
}

void LocalPlayerHumanController::onSpectating()
{
    // After this the camera no longer follows the bone, which isCameraFollowing then reports as
    // false.
    cameraPositioner->stop();
}

} // namespace tolvek
