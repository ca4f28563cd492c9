#pragma once

#include <boost/shared_ptr.hpp>

#include "game/characters/monsters/LocalPlayerMonsterController.h"

namespace Ogre
{
class Camera;
}

namespace generic_game
{
class BoneCameraPositioner;
class CameraController;
} // namespace generic_game

namespace tolvek
{

class Controls;

// The player's monster seen from its own head: looks with the mouse or the
// second stick and walks with the movement bindings or the first stick.
class LocalPlayerWalkingMonsterController : public LocalPlayerMonsterController
{
public:
    LocalPlayerWalkingMonsterController(boost::shared_ptr<Monster> monster, Ogre::Camera* camera,
                                        boost::shared_ptr<Controls> controls);
    ~LocalPlayerWalkingMonsterController() override;

protected:
    struct Movement
    {
        float strafe = 0;
        float forward = 0;
        bool moving = false;
        bool walk = true;
    };

    void look(float dt);
    // Bindings first; the sticks only when no binding moves.
    Movement readMovement(bool slowWalkHeld) const;
    void stayStill();
    void letGo();
    void stopCamera();

    boost::shared_ptr<Controls> controls;

private:
    boost::shared_ptr<generic_game::BoneCameraPositioner> cameraPositioner;
    boost::shared_ptr<generic_game::CameraController> cameraController;
};

} // namespace tolvek
