/*
 * Drives the first-person view shared by the player-controlled monster kinds. The constructor
 * checks the services and hangs the camera on the actor's "bn_camera" bone under a pitch-limited
 * rotator. On each tick the kinds call look, readMovement, writeStill or letGo, and deactivate
 * tears things down once, in a fixed order.
 */
#include "game/characters/monsters/FirstPersonMonsterController.h"

#include <cmath>
#include <stdexcept>

#include <OIS/OISMouse.h>
#include <OgreCamera.h>

#include "engine/world/generic_game/BoneCameraPositioner.h"
#include "engine/world/generic_game/CameraController.h"
#include "engine/world/generic_game/CameraRotator.h"
#include "engine/world/old_entities/Actor.h"
#include "game/characters/LookInput.h"
#include "game/characters/monsters/Monster.h"
#include "game/characters/monsters/MonsterActions.h"
#include "game/characters/survivors/ItemActions.h"
#include "game/protocol/MonsterActionRequest.h"
#include "game/session/Controls.h"

namespace tolvek
{

namespace
{
const algebra::Vector3d CAMERA_OFFSET(0, 0, 0.1f);

void requireServices(const MonsterPlayerServices& services)
{
    // All five services are dereferenced later without a check, so a missing one is refused here,
    // before any camera work.
    if (!services.deaths || !services.traps || !services.spectator || !services.camera || !services.controls)
        throw std::invalid_argument("The monster player's controller is missing a service.");
}
} // namespace

FirstPersonMonsterController::FirstPersonMonsterController(boost::shared_ptr<Monster> monster,
                                                           const MonsterPlayerServices& services)
    : LocalPlayerMonsterController(monster), services(services)
{
    requireServices(services);
    const boost::shared_ptr<old_entities::Actor> actor = monster->getActor();
    // The camera starts from identity, so the rotator turns it from a known orientation.
    services.camera->setOrientation(Ogre::Quaternion::IDENTITY);
    cameraPositioner.reset(new generic_game::BoneCameraPositioner(services.camera, actor, CAMERA_OFFSET,
                                                                  actor->getBone("bn_camera"), false));
    boost::shared_ptr<generic_game::CameraRotator> rotator(
        new generic_game::CameraRotator(services.camera, actor, PITCH_LIMIT_DEGREES));
    cameraController.reset(
        new generic_game::CameraController(rotator, LOOK_SENSITIVITY, LOOK_MULTIPLIER, false, false));
}

FirstPersonMonsterController::~FirstPersonMonsterController() = default;

void FirstPersonMonsterController::deactivate()
{
    if (deactivated)
        return;
    deactivated = true;
    // The positioner is stopped before the actor it follows is destroyed below.
    cameraPositioner->stop();
    // The light hangs on the body's node: it goes before the body does.
    deactivateKind();
    monster->getActor()->destroy();
}

void FirstPersonMonsterController::look(float dt)
{
    const LookInput motion = readLookInput(*services.controls, mouse, joysticks);
    // The sideways motion is truncated to an int once and given to both the camera and the held
    // object, so both turn by the same amount.
    const int turnX = static_cast<int>(motion.x);
    cameraController->rotate(turnX, static_cast<int>(motion.y));
    // A held object turns with the look's sideways motion, as the camera did.
    if (const boost::shared_ptr<Manipulate> manipulate = monster->getMonsterActions()->manipulate)
        manipulate->hold(dt, turnX);
}

FirstPersonMonsterController::Movement FirstPersonMonsterController::readMovement(bool slowWalkHeld,
                                                                                   bool slowWalk) const
{
    const Controls& controls = *services.controls;
    Movement movement;
    // Forward wins over back when both are held, and back is half speed (-0.5). Left (+1) likewise
    // wins over right (-1).
    if (isButtonDown(controls.moveForward))
        movement.forward = 1.0f;
    else if (isButtonDown(controls.moveBack))
        movement.forward = -0.5f;
    if (isButtonDown(controls.moveLeft))
        movement.strafe = 1.0f;
    else if (isButtonDown(controls.moveRight))
        movement.strafe = -1.0f;
    movement.moving = movement.forward != 0 || movement.strafe != 0;
    // walk is false only when slowWalk applies and its binding is held. For example, slowWalk true
    // and held gives the slow pace.
    movement.walk = !(slowWalk && slowWalkHeld);
    if (movement.moving)
        return movement;
    // Sticks are read only when no key moves. The first joystick past the dead zone on either axis
    // decides, and the rest are skipped. Positive X strafes right (-1) and positive Y goes back at
    // full speed (-1).
    for (const auto& entry : joysticks)
    {
        const algebra::Vector3d stick = entry.second->getPrimaryStick();
        const bool strafes = std::fabs(stick.getX()) > STICK_DEAD_ZONE;
        const bool goes = std::fabs(stick.getY()) > STICK_DEAD_ZONE;
        if (!strafes && !goes)
            continue;
        if (strafes)
            movement.strafe = stick.getX() > 0 ? -1.0f : 1.0f;
        if (goes)
            movement.forward = stick.getY() > 0 ? -1.0f : 1.0f;
        movement.moving = true;
        // With slowWalk, the stick's depth sets the pace: past STICK_WALK on either axis is a
        // normal walk, less is slow. Without slowWalk, walk stays as the binding set it.
        if (slowWalk)
            movement.walk = std::fabs(stick.getX()) > STICK_WALK || std::fabs(stick.getY()) > STICK_WALK;
        break;
    }
    return movement;
}

void FirstPersonMonsterController::letGo()
{
    const boost::shared_ptr<Manipulate>& manipulate = monster->getMonsterActions()->manipulate;
    if (manipulate && manipulate->isHolding())
        manipulate->release();
}

void FirstPersonMonsterController::writeStill()
{
    // Zeroes the movement fields of the shared request, so the next getActionRequest reports the
    // monster standing.
    CharacterStateInfo& state = *request->state;
    state.strafe = 0;
    state.forward = 0;
    state.still = true;
    state.normalWalk = false;
    state.sprinting = false;
}

} // namespace tolvek
