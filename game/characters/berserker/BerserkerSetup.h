#pragma once

#include <string>

#include <boost/shared_ptr.hpp>

#include "game/characters/berserker/BerserkerTeleportSystem.h"
#include "game/characters/monsters/MonsterPlayerServices.h"

namespace core
{
class Core;
}

namespace graphics
{
class PostProcessingSystem;
}

namespace tolvek_network
{
class TolvekClient;
}

namespace tolvek
{

class BerserkerEnergyRegenerationSystem;
class BerserkerGhostViewLogic;
class CharacterLoader;
class LocalPlayerMonsterController;
class Monster;

// The local set-up of the Berserker's player: the light, the views, the music
// and the controller. The ghost-view logic is registered once per run, at the
// first set-up, and unregistered when this set-up goes.
class BerserkerSetup
{
public:
    BerserkerSetup(boost::shared_ptr<core::Core> core, boost::shared_ptr<graphics::PostProcessingSystem> postProcessing,
                   const MonsterPlayerServices& services,
                   boost::shared_ptr<BerserkerEnergyRegenerationSystem> regeneration,
                   boost::shared_ptr<BerserkerTeleportSystem> teleports);
    ~BerserkerSetup();
    BerserkerSetup(const BerserkerSetup&) = delete;
    BerserkerSetup& operator=(const BerserkerSetup&) = delete;

    // Throws std::invalid_argument for a monster of another kind.
    boost::shared_ptr<LocalPlayerMonsterController> setUp(boost::shared_ptr<Monster> monster);

    boost::shared_ptr<BerserkerGhostViewLogic> getGhostViewLogic() const { return ghostViewLogic; }

private:
    boost::shared_ptr<core::Core> core;
    boost::shared_ptr<graphics::PostProcessingSystem> postProcessing;
    MonsterPlayerServices services;
    boost::shared_ptr<BerserkerEnergyRegenerationSystem> regeneration;
    boost::shared_ptr<BerserkerTeleportSystem> teleports;
    boost::shared_ptr<BerserkerGhostViewLogic> ghostViewLogic;
};

// The Berserker's systems for the whole run, and its player's set-up.
struct BerserkerSystems
{
    boost::shared_ptr<BerserkerEnergyRegenerationSystem> regeneration;
    boost::shared_ptr<BerserkerTeleportSystem> teleports;
    boost::shared_ptr<BerserkerSetup> setup;

    // The stage handler's stage-loaded and stage-unloaded signals call these.
    void onStageLoaded(bool blackLakeWoods, const BerserkerTeleportSystem::SpawnPoints& spawnPoints);
    void onStageUnloaded();
};

// Makes the energy regeneration and the teleports, and gives the loader's
// monster roles the Berserker player's set-up. The caller registers both
// systems in the event system "Ingame" and the teleports with the game client.
boost::shared_ptr<BerserkerSystems> registerBerserker(boost::shared_ptr<core::Core> core,
                                                      boost::shared_ptr<CharacterLoader> loader,
                                                      boost::shared_ptr<CharacterHandler> characters,
                                                      boost::shared_ptr<tolvek_network::TolvekClient> client,
                                                      boost::shared_ptr<graphics::PostProcessingSystem> postProcessing,
                                                      const MonsterPlayerServices& services);

} // namespace tolvek
