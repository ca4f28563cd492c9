#pragma once

#include <boost/shared_ptr.hpp>

#include "game/characters/SpectatingStop.h"

namespace Ogre
{
class Camera;
}

namespace tolvek
{

class Controls;
class DeathService;

// What a monster player's controller asks of the scare-trap rules; the
// scare-trap system implements it.
class MonsterTraps
{
public:
    virtual ~MonsterTraps() = default;
    virtual void requestArm(int trapId) = 0;
    // Leaves that share of the traps armed.
    virtual void requestReset(float fraction, bool repeat, float interval) = 0;
    // Marks the traps near the monster as armable after it moved far.
    virtual void armTrapsNearMonster() = 0;
};

struct NoMonsterTraps : MonsterTraps
{
    void requestArm(int) override {}
    void requestReset(float, bool, float) override {}
    void armTrapsNearMonster() override {}
};

// Everything a monster player's controller is handed besides its monster.
struct MonsterPlayerServices
{
    boost::shared_ptr<DeathService> deaths;
    boost::shared_ptr<MonsterTraps> traps;
    boost::shared_ptr<SpectatingStop> spectator;
    Ogre::Camera* camera = nullptr;
    boost::shared_ptr<Controls> controls;
};

} // namespace tolvek
