/*
 * Puts the camera on the monster's "bn_camera" bone with a pitch-limited rotator. It gives the
 * kinds helpers to look, to read movement from bindings or joysticks, to stand still, to let go of
 * a held object and to stop the camera.
 */
#include "game/characters/monsters/LocalPlayerWalkingMonsterController.h"

#include "game/characters/LookSettings.h"

#include <cmath>

#include <OIS/OISMouse.h>
#include <OgreCamera.h>

#include "engine/media/input/Joystick.h"
#include "engine/world/generic_game/BoneCameraPositioner.h"
#include "engine/world/generic_game/CameraController.h"
#include "engine/world/generic_game/CameraRotator.h"
#include "engine/world/old_entities/Actor.h"
#include "game/characters/LookInput.h"
#include "game/characters/monsters/Monster.h"
#include "game/characters/monsters/MonsterActions.h"
#include "game/characters/survivors/ItemActions.h"
#include "game/protocol/CharacterStateInfo.h"
#include "game/protocol/MonsterActionRequest.h"
#include "game/session/Controls.h"

namespace tolvek
{

namespace
{

// A monster's eyes sit higher above its bone than a survivor's.
const algebra::Vector3d MONSTER_CAMERA_OFFSET(0, 0, 0.1f);

} // namespace

LocalPlayerWalkingMonsterController::LocalPlayerWalkingMonsterController(boost::shared_ptr<Monster> monster,
                                                                         Ogre::Camera* camera,
                                                                         boost::shared_ptr<Controls> controls)
    : LocalPlayerMonsterController(monster), controls(controls)
{
    const boost::shared_ptr<old_entities::Actor> actor = monster->getActor();
    // The camera starts from identity, so the rotator turns it from a known orientation.
    camera->setOrientation(Ogre::Quaternion::IDENTITY);
    cameraPositioner.reset(
        new generic_game::BoneCameraPositioner(camera, actor, MONSTER_CAMERA_OFFSET, actor->getBone("bn_camera"), false));
    boost::shared_ptr<generic_game::CameraRotator> rotator(
        new generic_game::CameraRotator(camera, actor, PITCH_LIMIT_DEGREES));
    cameraController.reset(
        new generic_game::CameraController(rotator, LOOK_SENSITIVITY, LOOK_MULTIPLIER, false, false));
}

LocalPlayerWalkingMonsterController::~LocalPlayerWalkingMonsterController() = default;

void LocalPlayerWalkingMonsterController::look(float dt)
{
    // The sideways motion is truncated once and shared by the camera and any held object, so both
    // turn alike.
    const LookInput motion = readLookInput(*controls, mouse, joysticks);
    const int turnX = static_cast<int>(motion.x);
    cameraController->rotate(turnX, static_cast<int>(motion.y));
    if (auto manipulate = monster->getMonsterActions()->manipulate)
        manipulate->hold(dt, turnX);
}

LocalPlayerWalkingMonsterController::Movement LocalPlayerWalkingMonsterController::readMovement(bool slowWalkHeld) const
{
    Movement movement;
    // Forward wins over back, and back is half speed (-0.5). Left (+1) wins over right (-1).
    if (isButtonDown(controls->moveForward))
        movement.forward = 1.0f;
    else if (isButtonDown(controls->moveBack))
        movement.forward = -0.5f;
    if (isButtonDown(controls->moveLeft))
        movement.strafe = 1.0f;
    else if (isButtonDown(controls->moveRight))
        movement.strafe = -1.0f;
    movement.moving = movement.forward != 0 || movement.strafe != 0;
    // The slow pace (walk false) applies only while the slow-walk binding is held.
    movement.walk = !slowWalkHeld;
    if (movement.moving)
        return movement;
    for (const auto& entry : joysticks)
    {
        const algebra::Vector3d stick = entry.second->getPrimaryStick();
        // A push past STICK_WALK on either axis gives a normal walk, and a lighter one gives the
        // slow pace.
        movement.walk = std::fabs(stick.getX()) > STICK_WALK || std::fabs(stick.getY()) > STICK_WALK;
        bool given = false;
        if (std::fabs(stick.getX()) > STICK_DEAD_ZONE)
        {
            // Stick signs are inverted: positive X strafes right (-1) and positive Y goes back
            // (-1). Stick movement is full speed both ways.
            movement.strafe = stick.getX() > 0 ? -1.0f : 1.0f;
            given = true;
        }
        if (std::fabs(stick.getY()) > STICK_DEAD_ZONE)
        {
            movement.forward = stick.getY() > 0 ? -1.0f : 1.0f;
            given = true;
        }
        movement.moving = given;
        // The first stick past the dead zone on either axis decides the movement, and later sticks
        // are not read.
        if (given)
            return movement;
    }
    return movement;
}

void LocalPlayerWalkingMonsterController::stayStill()
{
    // Besides zeroing the request's movement fields, the local body is set idle here.
    monster->idle();
    CharacterStateInfo& state = *request->state;
    state.strafe = 0;
    state.forward = 0;
    state.still = true;
    state.normalWalk = false;
    state.sprinting = false;
}

void LocalPlayerWalkingMonsterController::letGo()
{
    auto manipulate = monster->getMonsterActions()->manipulate;
    if (manipulate && manipulate->isHolding())
        manipulate->release();
}

void LocalPlayerWalkingMonsterController::stopCamera()
{
    // stop is called only when a positioner exists.
    if (cameraPositioner)
        cameraPositioner->stop();
}

} // namespace tolvek
