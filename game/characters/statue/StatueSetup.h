#pragma once

#include <boost/shared_ptr.hpp>

namespace core
{
class Core;
}

namespace tolvek
{

class Controls;
class DeathService;
class MonsterLink;
class MonsterRoles;
class ScareTrapArming;
class ScareTrapReset;
class SpectatingStop;
class StatueClonesSystem;

struct StatueServices
{
    boost::shared_ptr<core::Core> core;
    boost::shared_ptr<MonsterLink> link;
    boost::shared_ptr<ScareTrapReset> scareTraps;
    boost::shared_ptr<ScareTrapArming> arming;
    boost::shared_ptr<DeathService> deaths;
    boost::shared_ptr<SpectatingStop> spectating;
    boost::shared_ptr<Controls> controls;
};

// Gives the Statue its player's set-up and its computer and remote
// controllers, and builds its clones for the run; the caller registers the
// clones in the event system "Ingame", with the game client and with the
// stage. The sound system "Default" must exist.
boost::shared_ptr<StatueClonesSystem> registerStatue(MonsterRoles& roles, const StatueServices& services);

} // namespace tolvek
