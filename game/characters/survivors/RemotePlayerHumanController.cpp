/*
 * Applies the records another player's copy sends to its Human, setting state, flashlight, look
 * direction, battery and light intensity, while each tick only advances the bones.
 */
#include "game/characters/survivors/RemotePlayerHumanController.h"

#include <cmath>
#include "engine/core/algebra/Vector3d.h"
#include "game/characters/survivors/Flashlight.h"
#include "game/characters/survivors/Human.h"
#include "game/protocol/HumanInfo.h"

namespace tolvek
{

namespace
{
const float SMALLEST_LOOK = 0.0001f;
} // namespace

// Example: (0.6, 0, 0.8) loses its x to become (0, 0, 0.8), length 0.8, giving (0, 0, 1); (1, 0,
// 0) leaves length 0 and returns false, so the caller keeps the old look.
bool uprightLookDirection(const algebra::Vector3d& received, algebra::Vector3d& result)
{
    // The head's and shoulder's axes are square to each other only when the
    // look has no sideways part.
    const algebra::Vector3d upright(0, received.getY(), received.getZ());
    const float length = upright.length();
    if (!std::isfinite(length) || length < SMALLEST_LOOK)
        return false;
    result = (1.0f / length) * upright;
    return true;
}

RemotePlayerHumanController::RemotePlayerHumanController(boost::shared_ptr<Human> human)
    : HumanController(human), events::EventHandler(FREQUENCY)
{
}

RemotePlayerHumanController::~RemotePlayerHumanController() = default;

void RemotePlayerHumanController::applyHumanInfo(boost::shared_ptr<HumanInfo> info)
{
    // Records without a state are dropped, as is every record once the human is dead.
    if (!info || !info->state || human->isDead())
        return;
    human->applyHumanInfo(info);
    human->setFlashlight(info->flashlightOn, true);
    algebra::Vector3d look;
    if (uprightLookDirection(info->lookDirection.toVector3d(), look))
        human->setLookDirection(look);
    human->setBattery(info->batteryCharge);
    human->getFlashlight()->setIntensity(info->lightFactor);
}

void RemotePlayerHumanController::release(bool removeBody)
{
    if (removeBody)
        human->removeBody();
}

bool RemotePlayerHumanController::handle(float elapsed)
{
    human->updateBones(elapsed);
    return true;
}

} // namespace tolvek
