/*
 * Builds the Berserker's run-wide systems and hands the loader a factory for its local player.
 * registerBerserker makes one sight shared by the energy regeneration and the teleports. It wires
 * the teleports to the client and to a test of whether the loader's monster controller is the
 * local player's, and it stores a BerserkerSetup whose setUp the monster roles call for each
 * Berserker the local player takes. setUp builds the light, music, views and effects and returns a
 * controller bound to those same two systems, while BerserkerSystems forwards stage loads and
 * unloads to both.
 */
#include "game/characters/berserker/BerserkerSetup.h"

#include <stdexcept>

#include <boost/make_shared.hpp>
#include <boost/weak_ptr.hpp>

#include "engine/media/graphics/PostProcessingSystem.h"
#include "engine/world/core/Core.h"
#include "game/characters/CharacterLoader.h"
#include "game/characters/NamedSound.h"
#include "game/characters/SystemNames.h"
#include "game/characters/berserker/Berserker.h"
#include "game/characters/berserker/BerserkerControllers.h"
#include "game/characters/berserker/BerserkerEnergyRegenerationSystem.h"
#include "game/characters/berserker/BerserkerGhostViewLogic.h"
#include "game/characters/berserker/BerserkerSight.h"
#include "game/characters/berserker/LocalPlayerBerserkerEffects.h"
#include "game/characters/berserker/TeleportNetwork.h"
#include "game/characters/monsters/MonsterController.h"
#include "game/characters/monsters/MonsterLight.h"
#include "game/characters/monsters/MonsterViews.h"
#include "game/characters/monsters/RequireKind.h"

namespace tolvek
{

namespace
{

boost::shared_ptr<BerserkerSetup> heldSetup(const boost::weak_ptr<BerserkerSetup>& setup)
{
    // If the set-up was dropped along with its BerserkerSystems, a later role call becomes a
    // runtime_error instead of a call on a dead object.
    const boost::shared_ptr<BerserkerSetup> alive = setup.lock();
    if (!alive)
        throw std::runtime_error("The Berserker's set-up is gone.");
    return alive;
}

} // namespace

BerserkerSetup::BerserkerSetup(boost::shared_ptr<core::Core> core,
                               boost::shared_ptr<graphics::PostProcessingSystem> postProcessing,
                               const MonsterPlayerServices& services,
                               boost::shared_ptr<BerserkerEnergyRegenerationSystem> regeneration,
                               boost::shared_ptr<BerserkerTeleportSystem> teleports)
    : core(core), postProcessing(postProcessing), services(services), regeneration(regeneration), teleports(teleports)
{
}

BerserkerSetup::~BerserkerSetup()
{
    // When no set-up has ever run, nothing was registered, so there is nothing to remove.
    if (!ghostViewLogic)
        return;
    // The view's instance asks for its logic when it goes: it goes first.
    postProcessing->removeCompositor(LocalPlayerBerserkerEffects::GHOST_VIEW);
    postProcessing->unregisterCompositorLogic(BerserkerGhostViewLogic::NAME);
}

boost::shared_ptr<LocalPlayerMonsterController> BerserkerSetup::setUp(boost::shared_ptr<Monster> monster)
{
    const boost::shared_ptr<Berserker> berserker = requireKind<Berserker>(monster);
    auto light = boost::make_shared<MonsterLight>(core->getSceneManager(), berserker->getActor());
    // A fresh pair of tracks is made for each set-up and handed to the effects, together with the
    // energy meter and the controls.
    const auto frenzyMusic = namedSound(*core, "beserk_beserking.ogg", AMBIENT_MUSIC, true);
    const auto normalMusic = namedSound(*core, "beserk_music.ogg", AMBIENT_MUSIC, true);
    // The renderer refuses a second registration of the name.
    if (!ghostViewLogic)
    {
        ghostViewLogic = boost::make_shared<BerserkerGhostViewLogic>();
        postProcessing->registerCompositorLogic(BerserkerGhostViewLogic::NAME, ghostViewLogic.get());
    }
    // The views hold the frenzy and ghost-view compositors by name. The ghost view's listener
    // comes from the logic registered above, which exists by this point.
    auto views = boost::make_shared<MonsterViews>(postProcessing);
    views->add(LocalPlayerBerserkerEffects::FRENZY_VIEW);
    views->add(LocalPlayerBerserkerEffects::GHOST_VIEW);
    auto effects = boost::make_shared<LocalPlayerBerserkerEffects>(light, views, ghostViewLogic, frenzyMusic,
                                                                   normalMusic, berserker->getEnergy(),
                                                                   services.controls, core->createButtonTranslator());
    // The controller gets the run-wide regeneration and teleports, so the local player's actions
    // work on the same systems that the stage signals drive.
    return boost::make_shared<LocalPlayerBerserkerController>(berserker, services, effects, regeneration, teleports);
}

void BerserkerSystems::onStageLoaded(bool blackLakeWoods, const BerserkerTeleportSystem::SpawnPoints& spawnPoints)
{
    // Regeneration binds first, then the teleports; each one reads the character handler's monster
    // for itself.
    regeneration->onStageLoaded(blackLakeWoods);
    teleports->onStageLoaded(blackLakeWoods, spawnPoints);
}

void BerserkerSystems::onStageUnloaded()
{
    // Mirrors the load, in the same order.
    regeneration->onStageUnloaded();
    teleports->onStageUnloaded();
}

boost::shared_ptr<BerserkerSystems> registerBerserker(boost::shared_ptr<core::Core> core,
                                                      boost::shared_ptr<CharacterLoader> loader,
                                                      boost::shared_ptr<CharacterHandler> characters,
                                                      boost::shared_ptr<tolvek_network::TolvekClient> client,
                                                      boost::shared_ptr<graphics::PostProcessingSystem> postProcessing,
                                                      const MonsterPlayerServices& services)
{
    auto result = boost::make_shared<BerserkerSystems>();
    // One sight serves both systems, so both use the same chest-to-chest rays.
    auto sight = boost::make_shared<BerserkerSight>(characters, core->getCollisionTester());
    result->regeneration = boost::make_shared<BerserkerEnergyRegenerationSystem>(characters, sight);
    // The teleports reach peers through a ClientTeleportNetwork wrapped around the game client.
    result->teleports = boost::make_shared<BerserkerTeleportSystem>(
        characters, boost::make_shared<ClientTeleportNetwork>(client), sight, services.camera,
        namedSound(*core, "berserk_teleport.ogg", core::Core::DEFAULT, false));
    const boost::weak_ptr<CharacterLoader> weakLoader = loader;
    // The test is asked at each teleport rather than once, so a controller the loader swaps in
    // later is seen. A loader that is already gone counts as not local.
    result->teleports->setLocalMonster([weakLoader] {
        const boost::shared_ptr<CharacterLoader> held = weakLoader.lock();
        return held && held->getMonsterController() &&
               held->getMonsterController()->getKind() == MonsterController::LOCAL_PLAYER;
    });
    result->setup = boost::make_shared<BerserkerSetup>(core, postProcessing, services, result->regeneration,
                                                       result->teleports);
    // The roles outlive no run, so the set-up is held weakly to end with the result.
    const boost::weak_ptr<BerserkerSetup> setup = result->setup;
    // The two bool arguments are ignored. Every Berserker the local player takes gets this same
    // set-up, whose ghost-view logic is registered at most once.
    loader->getMonsterRoles().setLocal(Monster::BERSERKER, [setup](boost::shared_ptr<Monster> monster, bool, bool) {
        return heldSetup(setup)->setUp(monster);
    });
    return result;
}

} // namespace tolvek
