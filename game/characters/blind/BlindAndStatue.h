#pragma once

#include <boost/shared_ptr.hpp>

namespace core
{
class Core;
}

namespace steam
{
class SteamApi;
}

namespace tolvek
{

class BlindMonsterHearingSystem;
class CharacterHandler;
class Controls;
class DeathService;
class MonsterLink;
class MonsterRoles;
class ScareTrapArming;
class ScareTrapReset;
class SpectatingStop;
class StatueClonesSystem;

struct BlindAndStatueServices
{
    boost::shared_ptr<core::Core> core;
    boost::shared_ptr<CharacterHandler> characters;
    boost::shared_ptr<MonsterLink> link;
    // May be empty: no achievement then.
    boost::shared_ptr<steam::SteamApi> steam;
    boost::shared_ptr<ScareTrapReset> scareTraps;
    boost::shared_ptr<ScareTrapArming> arming;
    boost::shared_ptr<DeathService> deaths;
    boost::shared_ptr<SpectatingStop> spectating;
    boost::shared_ptr<Controls> controls;
};

// The two systems of the run, both already ticking in "Ingame"; the caller
// adds them to the game client's observers and connects them to the stage.
struct BlindAndStatueSystems
{
    boost::shared_ptr<BlindMonsterHearingSystem> hearing;
    boost::shared_ptr<StatueClonesSystem> clones;
};

// Gives the Blind and the Statue their player's set-up, and the Statue its
// computer and remote controllers, and builds the hearing and the clones.
// The sound systems "Default" and "AmbientMusic" must exist.
BlindAndStatueSystems registerBlindAndStatue(MonsterRoles& roles, const BlindAndStatueServices& services);

} // namespace tolvek
