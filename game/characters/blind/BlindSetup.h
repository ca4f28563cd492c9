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
class ScareTrapReset;
class SpectatingStop;

struct BlindServices
{
    boost::shared_ptr<core::Core> core;
    boost::shared_ptr<CharacterHandler> characters;
    boost::shared_ptr<MonsterLink> link;
    // May be empty: no achievement then.
    boost::shared_ptr<steam::SteamApi> steam;
    boost::shared_ptr<ScareTrapReset> scareTraps;
    boost::shared_ptr<DeathService> deaths;
    boost::shared_ptr<SpectatingStop> spectating;
    boost::shared_ptr<Controls> controls;
};

// Gives the Blind its player's set-up and builds its hearing for the run; the
// caller registers the hearing in the event system "Ingame", with the game
// client and with the stage. The sound systems "Default" and "AmbientMusic"
// must exist.
boost::shared_ptr<BlindMonsterHearingSystem> registerBlind(MonsterRoles& roles, const BlindServices& services);

} // namespace tolvek
