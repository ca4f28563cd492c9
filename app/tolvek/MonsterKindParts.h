#pragma once

#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

#include "game/characters/monsters/MonsterPlayerServices.h"

namespace core
{
class Core;
}

namespace tolvek_network
{
class TolvekClient;
}

namespace tolvek
{

class CharacterHandler;
class CharacterLoader;
class Controls;
class DeathService;
class ScareTrapReset;
class ScareTrapSystem;
class SpectatingStop;
class SpectatorCameraSystem;

// What each monster kind's wiring is handed. The scare traps and the
// spectator are held weakly: the kinds' set-ups live in the loader's roles.
struct MonsterKindParts
{
    boost::shared_ptr<core::Core> core;
    boost::shared_ptr<CharacterLoader> loader;
    boost::shared_ptr<CharacterHandler> characters;
    boost::shared_ptr<tolvek_network::TolvekClient> client;
    boost::shared_ptr<DeathService> deaths;
    boost::shared_ptr<ScareTrapReset> trapReset;
    boost::weak_ptr<ScareTrapSystem> scareTraps;
    boost::weak_ptr<SpectatorCameraSystem> spectator;
    boost::shared_ptr<Controls> controls;
};

// Stops the spectator, while it lasts, when a monster player takes over.
boost::shared_ptr<SpectatingStop> spectatingStop(boost::weak_ptr<SpectatorCameraSystem> spectator);

// What the Spectrum's and the Berserker's players are handed: the deaths,
// the scare traps, the spectator's stop, the camera and the controls.
MonsterPlayerServices monsterPlayerServices(const MonsterKindParts& parts);

} // namespace tolvek
