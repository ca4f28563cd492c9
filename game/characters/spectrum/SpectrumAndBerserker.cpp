/*
 * Builds the Berserker's run-wide regeneration and teleport systems and the set-up object that
 * makes local Spectrum and Berserker controllers, then plugs them into the loader's monster roles.
 * registerSpectrumAndBerserker is the entry point. The roles reach the set-ups through a weak
 * pointer, and the stage callbacks forward load and unload to both systems. The set-ups hold the
 * run's single registration of the Berserker's ghost-view logic and undo it in their destructor.
 */
#include "game/characters/spectrum/SpectrumAndBerserker.h"

#include "game/characters/SystemNames.h"

#include <stdexcept>
#include <vector>

#include <boost/make_shared.hpp>

#include "engine/media/audio/Sound.h"
#include "engine/media/graphics/PostProcessingSystem.h"
#include "engine/world/core/Core.h"
#include "game/characters/berserker/Berserker.h"
#include "game/characters/berserker/BerserkerControllers.h"
#include "game/characters/berserker/BerserkerEnergyRegenerationSystem.h"
#include "game/characters/berserker/BerserkerGhostViewLogic.h"
#include "game/characters/berserker/BerserkerSight.h"
#include "game/characters/CharacterLoader.h"
#include "game/characters/berserker/LocalPlayerBerserkerEffects.h"
#include "game/characters/spectrum/LocalPlayerSpectrumEffects.h"
#include "game/characters/monsters/MonsterController.h"
#include "game/characters/monsters/MonsterLight.h"
#include "game/characters/monsters/MonsterViews.h"
#include "game/characters/NamedSound.h"
#include "game/characters/spectrum/Spectrum.h"
#include "game/characters/spectrum/SpectrumControllers.h"
#include "game/characters/berserker/TeleportNetwork.h"
#include "game/session/TolvekClient.h"

namespace tolvek
{

namespace
{
// Passed as namedSound's third argument for the one-shot sounds, where the music tracks pass
// AMBIENT_MUSIC.
const char DEFAULT[] = "Default";

// Throws std::invalid_argument when the monster is not a Kind, as the set-up methods declare.
template <class Kind>
boost::shared_ptr<Kind> requireKind(boost::shared_ptr<Monster> monster)
{
    const boost::shared_ptr<Kind> kind = boost::dynamic_pointer_cast<Kind>(monster);
    if (!kind)
        throw std::invalid_argument("This set-up is for another monster kind.");
    return kind;
}
// A dead weak pointer becomes std::runtime_error, so a role called after the result is gone throws
// instead of using freed set-ups.
boost::shared_ptr<SpectrumBerserkerSetups> held(const boost::weak_ptr<SpectrumBerserkerSetups>& setups)
{
    const boost::shared_ptr<SpectrumBerserkerSetups> alive = setups.lock();
    if (!alive)
        throw std::runtime_error("The Spectrum's and the Berserker's set-ups are gone.");
    return alive;
}
} // namespace

SpectrumBerserkerSetups::SpectrumBerserkerSetups(boost::shared_ptr<core::Core> core,
                                                 boost::shared_ptr<graphics::PostProcessingSystem> postProcessing,
                                                 const MonsterPlayerServices& services,
                                                 boost::shared_ptr<BerserkerEnergyRegenerationSystem> regeneration,
                                                 boost::shared_ptr<BerserkerTeleportSystem> teleports)
    : core(core), postProcessing(postProcessing), services(services), regeneration(regeneration), teleports(teleports)
{
}

SpectrumBerserkerSetups::~SpectrumBerserkerSetups()
{
    // When no Berserker was ever set up, nothing was registered and there is nothing to undo.
    if (!ghostViewLogic)
        return;
    // The view's instance asks for its logic when it goes: it goes first.
    postProcessing->removeCompositor(LocalPlayerBerserkerEffects::GHOST_VIEW);
    postProcessing->unregisterCompositorLogic(BerserkerGhostViewLogic::NAME);
}

boost::shared_ptr<LocalPlayerMonsterController> SpectrumBerserkerSetups::setUpSpectrum(boost::shared_ptr<Monster> monster)
{
    const boost::shared_ptr<Spectrum> spectrum = requireKind<Spectrum>(monster);
    // Each set-up gets a fresh MonsterViews, so removing its effects removes only this Spectrum's
    // three compositors.
    auto views = boost::make_shared<MonsterViews>(postProcessing);
    for (const char* name : {LocalPlayerSpectrumEffects::PHYSICAL_VIEW, LocalPlayerSpectrumEffects::GHOST_VIEW,
                             LocalPlayerSpectrumEffects::ENERGY_FULL_VIEW})
        views->add(name);
    auto light = boost::make_shared<MonsterLight>(core->getSceneManager(), spectrum->getActor());
    std::vector<boost::shared_ptr<audio::Sound>> spawnSounds;
    // These three sounds become the transformation sounds, and onPhysicalForm picks one of them.
    for (const char* name : {"monster_spawn.ogg", "monster_spawn2.ogg", "monster_spawn3.ogg"})
        spawnSounds.push_back(namedSound(*core, name, DEFAULT, false));
    auto effects = boost::make_shared<LocalPlayerSpectrumEffects>(
        light, views, namedSound(*core, "monster_music.ogg", AMBIENT_MUSIC, true),
        namedSound(*core, "ghost_music.ogg", AMBIENT_MUSIC, true), spawnSounds);
    // The controller's constructor connects the effects to the ghost's signals, which puts the
    // views into the present form at once.
    return boost::make_shared<LocalPlayerSpectrumController>(spectrum, services, effects);
}

boost::shared_ptr<LocalPlayerMonsterController>
SpectrumBerserkerSetups::setUpBerserker(boost::shared_ptr<Monster> monster)
{
    const boost::shared_ptr<Berserker> berserker = requireKind<Berserker>(monster);
    auto light = boost::make_shared<MonsterLight>(core->getSceneManager(), berserker->getActor());
    const auto frenzyMusic = namedSound(*core, "beserk_beserking.ogg", AMBIENT_MUSIC, true);
    const auto normalMusic = namedSound(*core, "beserk_music.ogg", AMBIENT_MUSIC, true);
    // The renderer refuses a second registration of the name.
    if (!ghostViewLogic)
    {
        ghostViewLogic = boost::make_shared<BerserkerGhostViewLogic>();
        // The renderer gets a raw pointer, while ghostViewLogic keeps the object alive until the
        // destructor unregisters it.
        postProcessing->registerCompositorLogic(BerserkerGhostViewLogic::NAME, ghostViewLogic.get());
    }
    auto views = boost::make_shared<MonsterViews>(postProcessing);
    views->add(LocalPlayerBerserkerEffects::FRENZY_VIEW);
    views->add(LocalPlayerBerserkerEffects::GHOST_VIEW);
    // Every Berserker set-up of the run shares the same ghostViewLogic.
    auto effects = boost::make_shared<LocalPlayerBerserkerEffects>(light, views, ghostViewLogic, frenzyMusic,
                                                                   normalMusic, berserker->getEnergy(),
                                                                   services.controls, core->createButtonTranslator());
    return boost::make_shared<LocalPlayerBerserkerController>(berserker, services, effects, regeneration, teleports);
}

// Both systems get the same forest flag; only the teleports take the spawn points.
void SpectrumAndBerserker::onStageLoaded(bool blackLakeWoods, const BerserkerTeleportSystem::SpawnPoints& spawnPoints)
{
    regeneration->onStageLoaded(blackLakeWoods);
    teleports->onStageLoaded(blackLakeWoods, spawnPoints);
}

void SpectrumAndBerserker::onStageUnloaded()
{
    regeneration->onStageUnloaded();
    teleports->onStageUnloaded();
}

boost::shared_ptr<SpectrumAndBerserker>
registerSpectrumAndBerserker(boost::shared_ptr<core::Core> core, boost::shared_ptr<CharacterLoader> loader,
                             boost::shared_ptr<CharacterHandler> characters,
                             boost::shared_ptr<tolvek_network::TolvekClient> client,
                             boost::shared_ptr<graphics::PostProcessingSystem> postProcessing,
                             const MonsterPlayerServices& services)
{
    auto result = boost::make_shared<SpectrumAndBerserker>();
    // One BerserkerSight, built on the character handler and the collision tester, is shared by
    // both systems.
    auto sight = boost::make_shared<BerserkerSight>(characters, core->getCollisionTester());
    result->regeneration = boost::make_shared<BerserkerEnergyRegenerationSystem>(characters, sight);
    core->addEventHandler(result->regeneration, INGAME);
    result->teleports = boost::make_shared<BerserkerTeleportSystem>(
        characters, boost::make_shared<ClientTeleportNetwork>(client), sight, services.camera,
        namedSound(*core, "berserk_teleport.ogg", DEFAULT, false));
    // The callback holds the loader weakly, so the teleports do not keep it alive; once the loader
    // is gone the answer is false.
    const boost::weak_ptr<CharacterLoader> weakLoader = loader;
    result->teleports->setLocalMonster([weakLoader] {
        const boost::shared_ptr<CharacterLoader> held = weakLoader.lock();
        // True only when the loader has a monster controller of the LOCAL_PLAYER kind; any other
        // kind gives false.
        return held && held->getMonsterController() &&
               held->getMonsterController()->getKind() == MonsterController::LOCAL_PLAYER;
    });
    // The teleports both observe the client and run as an INGAME handler, and reach the network
    // through a ClientTeleportNetwork on that same client.
    client->addObserver(result->teleports);
    core->addEventHandler(result->teleports, INGAME);
    result->setups = boost::make_shared<SpectrumBerserkerSetups>(core, postProcessing, services, result->regeneration,
                                                                 result->teleports);

    // The roles outlive no run, so the set-ups are held weakly to end with the result.
    const boost::weak_ptr<SpectrumBerserkerSetups> setups = result->setups;
    MonsterRoles& roles = loader->getMonsterRoles();
    // Both local set-ups ignore the role callback's two trailing bool arguments.
    roles.setLocal(Monster::SPECTRUM, [setups](boost::shared_ptr<Monster> monster, bool, bool) {
        return held(setups)->setUpSpectrum(monster);
    });
    roles.setLocal(Monster::BERSERKER, [setups](boost::shared_ptr<Monster> monster, bool, bool) {
        return held(setups)->setUpBerserker(monster);
    });
    // The computer's Spectrum needs no set-up object, so its role captures nothing; no computer
    // role is given for the Berserker.
    roles.setComputer(Monster::SPECTRUM, [](boost::shared_ptr<Monster> monster) {
        return boost::make_shared<LocalAiSpectrumController>(requireKind<Spectrum>(monster));
    });
    // The caller must keep this result alive: dropping it frees the set-ups, and after that the
    // local roles throw.
    return result;
}

} // namespace tolvek
