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

// The local set-ups of the Spectrum's and the Berserker's players: the light,
// the views, the music and the controller. The Berserker's ghost-view logic
// is registered once per run, at the first Berserker set-up, and
// unregistered when these set-ups go.
class SpectrumBerserkerSetups
{
public:
    SpectrumBerserkerSetups(boost::shared_ptr<core::Core> core,
                            boost::shared_ptr<graphics::PostProcessingSystem> postProcessing,
                            const MonsterPlayerServices& services,
                            boost::shared_ptr<BerserkerEnergyRegenerationSystem> regeneration,
                            boost::shared_ptr<BerserkerTeleportSystem> teleports);
    ~SpectrumBerserkerSetups();
    SpectrumBerserkerSetups(const SpectrumBerserkerSetups&) = delete;
    SpectrumBerserkerSetups& operator=(const SpectrumBerserkerSetups&) = delete;

    // Throw std::invalid_argument for a monster of another kind.
    boost::shared_ptr<LocalPlayerMonsterController> setUpSpectrum(boost::shared_ptr<Monster> monster);
    boost::shared_ptr<LocalPlayerMonsterController> setUpBerserker(boost::shared_ptr<Monster> monster);

    boost::shared_ptr<BerserkerGhostViewLogic> getGhostViewLogic() const { return ghostViewLogic; }

private:
    boost::shared_ptr<core::Core> core;
    boost::shared_ptr<graphics::PostProcessingSystem> postProcessing;
    MonsterPlayerServices services;
    boost::shared_ptr<BerserkerEnergyRegenerationSystem> regeneration;
    boost::shared_ptr<BerserkerTeleportSystem> teleports;
    boost::shared_ptr<BerserkerGhostViewLogic> ghostViewLogic;
};

// The two kinds' systems for the whole run, and their set-ups.
struct SpectrumAndBerserker
{
    boost::shared_ptr<BerserkerEnergyRegenerationSystem> regeneration;
    boost::shared_ptr<BerserkerTeleportSystem> teleports;
    boost::shared_ptr<SpectrumBerserkerSetups> setups;

    // The stage handler's stage-loaded and stage-unloaded signals call these.
    void onStageLoaded(bool blackLakeWoods, const BerserkerTeleportSystem::SpawnPoints& spawnPoints);
    void onStageUnloaded();
};

// Makes the two systems and registers them in the event system "Ingame" and
// the teleports as the game client's observer; gives the loader's monster
// roles the two kinds' local set-ups and the computer's Spectrum.
boost::shared_ptr<SpectrumAndBerserker>
registerSpectrumAndBerserker(boost::shared_ptr<core::Core> core, boost::shared_ptr<CharacterLoader> loader,
                             boost::shared_ptr<CharacterHandler> characters,
                             boost::shared_ptr<tolvek_network::TolvekClient> client,
                             boost::shared_ptr<graphics::PostProcessingSystem> postProcessing,
                             const MonsterPlayerServices& services);

} // namespace tolvek
