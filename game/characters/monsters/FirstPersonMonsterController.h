#pragma once

#include <boost/shared_ptr.hpp>

#include "game/characters/LookSettings.h"
#include "game/characters/monsters/LocalPlayerMonsterController.h"
#include "game/characters/monsters/MonsterPlayerServices.h"

namespace generic_game
{
class BoneCameraPositioner;
class CameraController;
} // namespace generic_game

namespace tolvek
{

// What the Spectrum's and the Berserker's players share: the camera on the
// monster's head, the look, the movement keys and sticks, letting go.
class FirstPersonMonsterController : public LocalPlayerMonsterController
{
public:
    // Throws std::invalid_argument when a service is missing.
    FirstPersonMonsterController(boost::shared_ptr<Monster> monster, const MonsterPlayerServices& services);
    ~FirstPersonMonsterController() override;

    // Only the first call acts: the kind's views and light go, then the body.
    void deactivate() override;
    bool isDeactivated() const { return deactivated; }

protected:
    struct Movement
    {
        float strafe = 0;
        float forward = 0;
        bool moving = false;
        bool walk = true;
    };

    virtual void deactivateKind() = 0;
    void look(float dt);
    // slowWalk: the slow-walk binding and the sticks' depth choose the pace.
    Movement readMovement(bool slowWalkHeld, bool slowWalk) const;
    void letGo();
    void writeStill();

    MonsterPlayerServices services;

private:
    boost::shared_ptr<generic_game::BoneCameraPositioner> cameraPositioner;
    boost::shared_ptr<generic_game::CameraController> cameraController;
    bool deactivated = false;
};

} // namespace tolvek
