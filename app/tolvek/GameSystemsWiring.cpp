#include "app/tolvek/GameSystemsWiring.h"

#include "game/characters/SystemNames.h"

#include <boost/make_shared.hpp>
#include <boost/weak_ptr.hpp>

#include "app/tolvek/MonsterKindsWiring.h"
#include "app/tolvek/InsanityWiring.h"
#include "app/tolvek/KindViews.h"
#include "engine/media/graphics/GraphicsSystem.h"
#include "engine/media/gui/GuiSystem.h"
#include "engine/world/core/Core.h"
#include "engine/world/scenes/Scene.h"
#include "game/characters/berserker/BerserkerFacts.h"
#include "game/characters/berserker/BerserkerTeleportSystem.h"
#include "game/characters/blind/BlindMonsterHearingSystem.h"
#include "game/characters/CharacterHandler.h"
#include "game/characters/CharacterLoader.h"
#include "game/characters/CreationServices.h"
#include "game/characters/insanity/InsanitySystem.h"
#include "game/characters/monsters/MonsterArmsEffect.h"
#include "game/characters/LoaderServices.h"
#include "game/characters/spectrum/SpectrumAndBerserker.h"
#include "game/characters/statue/StatueClonesSystem.h"
#include "game/characters/statue/StatueControllers.h"
#include "game/rules/BodyFacts.h"
#include "game/rules/DeathSystem.h"
#include "game/rules/Deeds.h"
#include "game/rules/EndGameHandler.h"
#include "game/rules/GameEndingRoomSystem.h"
#include "game/rules/GameModeSystem.h"
#include "game/rules/InventoryItems.h"
#include "game/rules/ItemActionFactory.h"
#include "game/rules/ItemRules.h"
#include "game/rules/LifeMode.h"
#include "game/rules/ManipulationSystem.h"
#include "game/rules/ScareTrap.h"
#include "game/rules/ScareTrapSystem.h"
#include "game/rules/SpectatorCameraSystem.h"
#include "game/rules/Stage.h"
#include "game/rules/StageHandler.h"
#include "game/match/GameNetworkHandler.h"
#include "game/match/GameStateHandler.h"
#include "game/session/TolvekClient.h"
#include "game/session/TolvekSave.h"
#include "game/protocol/GameSettings.h"
#include "game/ui/InventorySlotsWindow.h"
#include "game/ui/ParticleFxHandler.h"

namespace tolvek
{

namespace
{


// The loader's trap reset.
class TrapResetLink : public ScareTrapReset
{
public:
    explicit TrapResetLink(boost::weak_ptr<ScareTrapSystem> traps) : traps(traps) {}
    void requestReset(float fraction, bool repeat, float interval) override
    {
        if (const auto held = traps.lock())
            held->requestReset(fraction, repeat, interval);
    }

private:
    boost::weak_ptr<ScareTrapSystem> traps;
};

// The Blind hears the traps that go off, once its hearing exists.
class TrapHearingLink : public TrapHearing
{
public:
    void bind(boost::weak_ptr<BlindMonsterHearingSystem> system) { hearing = system; }
    void onTrapTriggered(const algebra::Vector3d& position) override
    {
        if (const auto held = hearing.lock())
            held->onTrapTriggered(position);
    }

private:
    boost::weak_ptr<BlindMonsterHearingSystem> hearing;
};

// The survivor's dust goes with the survivor.
class DustLink : public DustParticles
{
public:
    explicit DustLink(boost::weak_ptr<ParticleFxHandler> particles) : particles(particles) {}
    void setSceneNode(boost::shared_ptr<old_entities::GraphicalEntity> entity) override
    {
        if (const auto held = particles.lock())
            held->setSceneNode(entity);
    }
    void clearSceneNode() override
    {
        if (const auto held = particles.lock())
            held->clearSceneNode();
    }

private:
    boost::weak_ptr<ParticleFxHandler> particles;
};

// Registers and connects, noting each step in the systems' order.
class Wiring
{
public:
    Wiring(GameSystems& systems, const GameSystemsParts& parts) : systems(systems), parts(parts) {}

    template <class T> void observe(const char* name, boost::shared_ptr<T> observer)
    {
        parts.client->addObserver(observer);
        note("observer", name);
    }
    template <class T> void event(const char* name, boost::shared_ptr<T> handler, const std::string& system)
    {
        parts.core->addEventHandler(handler, system);
        note("event " + system, name);
    }
    template <class T> void input(const char* name, boost::shared_ptr<T> handler, const std::string& system)
    {
        parts.core->addInputHandler(handler, system);
        note("input " + system, name);
    }
    // The slot runs while its system is alive.
    template <class T, class F> void loaded(const char* name, boost::shared_ptr<T> system, F slot)
    {
        const boost::weak_ptr<T> weak = system;
        parts.stageHandler->connectStageLoaded([weak, slot](boost::shared_ptr<Stage> stage) {
            if (const auto held = weak.lock())
                slot(*held, stage);
        });
        note("loaded", name);
    }
    template <class T, class F> void unloaded(const char* name, boost::shared_ptr<T> system, F slot)
    {
        const boost::weak_ptr<T> weak = system;
        parts.stageHandler->connectStageUnloaded([weak, slot] {
            if (const auto held = weak.lock())
                slot(*held);
        });
        note("unloaded", name);
    }
    // Most systems take the stage and let go of it alike.
    template <class T> void stage(const char* name, boost::shared_ptr<T> system)
    {
        loaded(name, system, [](T& held, boost::shared_ptr<Stage> stage) { held.onStageLoaded(stage); });
        unloaded(name, system, [](T& held) { held.onStageUnloaded(); });
    }
    void note(const std::string& what, const std::string& name) { systems.order.push_back(what + " " + name); }

private:
    GameSystems& systems;
    const GameSystemsParts& parts;
};

void buildRules(GameSystems& systems, const GameSystemsParts& parts, boost::shared_ptr<CharacterHandler> characters)
{
    const auto deeds = boost::make_shared<Deeds>();
    systems.endGame = boost::make_shared<EndGameHandler>(parts.stageHandler, parts.client);
    systems.gameModes = boost::make_shared<GameModeSystem>(systems.endGame, characters, parts.client);
    systems.death = boost::make_shared<DeathSystem>(characters, parts.client, systems.gameModes);
    systems.items = boost::make_shared<ItemRules>(characters, parts.client, deeds);
    systems.manipulation =
        boost::make_shared<ManipulationSystem>(characters, parts.core->getPhysicsSystem(), parts.client, deeds);
    systems.spectator = boost::make_shared<SpectatorCameraSystem>(
        characters, parts.core->getGraphicsSystem()->getCamera(), parts.client, parts.settings);
}

boost::shared_ptr<CharacterLoader> buildLoader(const GameSystems& systems, const GameSystemsParts& parts,
                                               boost::shared_ptr<CharacterHandler> characters,
                                               boost::shared_ptr<ScareTrapReset> trapReset,
                                               boost::shared_ptr<InsanityReset> insanity)
{
    const auto actions = boost::make_shared<ItemActionFactory>(
        parts.core->getCollisionTester(), parts.core->getGraphicsSystem()->getCamera(), systems.manipulation);
    const auto loader = boost::make_shared<CharacterLoader>(characters, trapReset, actions, insanity,
                                                            boost::make_shared<DustLink>(parts.particleFx),
                                                            parts.settings, parts.core);
    CreationServices creation;
    creation.items = systems.items;
    creation.spectator = systems.spectator;
    creation.settings = GameSettings::getInstance();
    const boost::weak_ptr<CharacterHandler> weakCharacters = characters;
    creation.statueUpdate = [weakCharacters](boost::shared_ptr<Human> survivor) {
        return boost::make_shared<StatueDistanceUpdate>(weakCharacters.lock(), survivor);
    };
    // Only the local survivor's items show on screen: a respawned survivor's
    // window replaces its body's, which keeps the items.
    const boost::weak_ptr<gui::GuiSystem> gui = parts.core->getGuiSystem();
    const auto shown = boost::make_shared<boost::weak_ptr<InventoryWindow>>();
    creation.inventory = [gui, shown](bool local) {
        boost::shared_ptr<InventoryWindow> window;
        if (local)
            if (const auto held = gui.lock())
            {
                if (const auto previous = shown->lock())
                    previous->close();
                window = boost::make_shared<InventorySlotsWindow>(*held);
                *shown = window;
            }
        return boost::make_shared<InventoryItems>(window);
    };
    loader->setCreationServices(creation);
    return loader;
}

// The stage's slots in their fixed order up to the game state, which connects its own.
void connectRulesToStage(Wiring& wiring, const GameSystems& systems)
{
    wiring.stage("endGame", systems.endGame);
    const boost::shared_ptr<LifeMode> life = systems.gameModes->getLifeMode();
    wiring.stage("lifeMode", life);
    wiring.stage("death", systems.death);
    wiring.loaded("blindHearing", systems.blindAndStatue.hearing,
                  [](BlindMonsterHearingSystem& held, boost::shared_ptr<Stage> stage) {
                      held.onStageLoaded(stage->isBlackLakeWoods());
                  });
    wiring.unloaded("blindHearing", systems.blindAndStatue.hearing,
                    [](BlindMonsterHearingSystem& held) { held.onStageUnloaded(); });
    wiring.stage("items", systems.items);
    wiring.stage("scareTraps", systems.scareTraps);
    wiring.stage("manipulation", systems.manipulation);
    wiring.loaded("spectator", systems.spectator,
                  [](SpectatorCameraSystem& held, boost::shared_ptr<Stage> stage) { held.onStageLoaded(stage); });
    // The next stage starts its own watch, with its first view after the delay.
    wiring.unloaded("spectator", systems.spectator, [](SpectatorCameraSystem& held) { held.stopSpectating(); });
    wiring.unloaded("insanity", systems.insanity, [](InsanitySystem& held) { held.onStageUnloaded(); });
}

void connectBerserkerAndClones(Wiring& wiring, const GameSystems& systems)
{
    wiring.loaded("berserker", systems.spectrumAndBerserker,
                  [](SpectrumAndBerserker& held, boost::shared_ptr<Stage> stage) {
                      held.onStageLoaded(stage->isBlackLakeWoods(), stage->getScene()->getSpawnPoints());
                  });
    wiring.unloaded("berserker", systems.spectrumAndBerserker,
                    [](SpectrumAndBerserker& held) { held.onStageUnloaded(); });
    wiring.unloaded("statueClones", systems.blindAndStatue.clones, [](StatueClonesSystem& held) { held.clear(); });
}

void connectGameState(Wiring& wiring, const GameSystems& systems)
{
    const boost::weak_ptr<GameStateHandler> registry = systems.state.stateHandler;
    systems.gameModes->getLifeMode()->connectRespawn([registry](boost::shared_ptr<Human> human) {
        if (const auto held = registry.lock())
            held->onRespawn(human);
    });
    wiring.note("respawn", "gameState");
    // Every copy re-arms the traps around the Berserker's new place before
    // the replication holds back its old one.
    const boost::weak_ptr<ScareTrapSystem> traps = systems.scareTraps;
    systems.spectrumAndBerserker->teleports->connectTeleported([traps] {
        if (const auto held = traps.lock())
            held->armTrapsNearMonster();
    });
    wiring.note("teleported", "scareTraps");
    const boost::weak_ptr<GameNetworkHandler> replication = systems.state.networkHandler;
    systems.spectrumAndBerserker->teleports->connectTeleported([replication] {
        if (const auto held = replication.lock())
            held->onBerserkerTeleported();
    });
    wiring.note("teleported", "gameNetwork");
    // The dead let go: a client's own release arrives after its death and is refused.
    const boost::weak_ptr<ManipulationSystem> grabs = systems.manipulation;
    systems.death->connectDied([grabs](boost::shared_ptr<Human> human) {
        if (const auto held = grabs.lock())
            held->onCharacterDied(human);
    });
    wiring.note("died", "manipulation");
}

// The meter runs in "Ingame" and hears of objects hitting the survivor and of
// the traps going off; the stage's end and deaths reach it with the other
// systems' slots. Its effects come once the game state exists.
boost::shared_ptr<InsanitySystem> createInsanity(GameSystems& systems, const GameSystemsParts& parts,
                                                 boost::shared_ptr<CharacterHandler> characters)
{
    const boost::shared_ptr<InsanitySystem> insanity = createInsanitySystem(parts.core, characters);
    systems.order.push_back("event Ingame insanity");
    const boost::weak_ptr<InsanitySystem> weak = insanity;
    systems.manipulation->connectObjectHit([weak](boost::shared_ptr<old_entities::Object> object) {
        if (const auto held = weak.lock())
            held->onObjectHit(object);
    });
    systems.scareTraps->connectTriggered([weak](boost::shared_ptr<ScareTrap> trap) {
        if (const auto held = weak.lock())
            held->onTrapTriggered([trap](const old_entities::Actor& actor) { return trap->canSee(actor); });
    });
    return insanity;
}

boost::shared_ptr<const tolvek_network::SessionFacts> layerFacts(const GameSystems& systems,
                                                                   const GameSystemsParts& parts,
                                                                   boost::shared_ptr<CharacterHandler> characters)
{
    const auto bodies = boost::make_shared<BodyFacts>(parts.facts, characters);
    return boost::make_shared<BerserkerFacts>(bodies, systems.spectrumAndBerserker->teleports);
}

} // namespace

GameSystems createGameSystems(const GameSystemsParts& parts)
{
    GameSystems systems;
    Wiring wiring(systems, parts);
    const auto characters = boost::make_shared<CharacterHandler>();
    buildRules(systems, parts, characters);
    wiring.event("lifeMode", systems.gameModes->getLifeMode(), core::Core::DEFAULT);

    const auto hearing = boost::make_shared<TrapHearingLink>();
    systems.scareTraps = boost::make_shared<ScareTrapSystem>(hearing, characters, parts.core->getCollisionTester(),
                                                             parts.client, boost::make_shared<Deeds>());
    const auto trapReset = boost::make_shared<TrapResetLink>(systems.scareTraps);
    systems.insanity = createInsanity(systems, parts, characters);
    const auto loader = buildLoader(systems, parts, characters, trapReset, systems.insanity);

    const MonsterKindsParts kinds{parts.core,    loader,   characters,         parts.client,      systems.death,
                                  trapReset,     systems.scareTraps, systems.spectator, parts.settings->controls};
    systems.blindAndStatue = wireBlindAndStatue(kinds);
    hearing->bind(systems.blindAndStatue.hearing);
    registerMonsterMakers(*loader, parts.core, systems.blindAndStatue.clones);
    wiring.note("event Ingame", "blindHearing");
    wiring.note("event Ingame", "statueClones");
    wiring.event("scareTraps", systems.scareTraps, INGAME);
    wiring.input("spectator", systems.spectator, INGAME);

    wiring.observe("endGame", systems.endGame);
    wiring.observe("death", systems.death);
    wiring.observe("blindHearing", systems.blindAndStatue.hearing);
    wiring.observe("items", systems.items);
    wiring.observe("scareTraps", systems.scareTraps);
    wiring.observe("manipulation", systems.manipulation);
    systems.spectrumAndBerserker = wireSpectrumAndBerserker(kinds);
    wiring.note("event Ingame", "berserkerRegeneration");
    wiring.note("observer", "berserkerTeleport");
    wiring.note("event Ingame", "berserkerTeleport");
    wiring.observe("statueClones", systems.blindAndStatue.clones);

    connectRulesToStage(wiring, systems);

    GameStateServices services;
    services.death = systems.death;
    services.grabs = systems.manipulation;
    services.bodyItems = systems.items;
    services.kindViews = boost::make_shared<KindViews>();
    services.characterHandler = characters;
    services.loader = loader;
    const boost::weak_ptr<InsanitySystem> insanity = systems.insanity;
    services.diedAfterCharacters = [insanity](boost::shared_ptr<Human> human) {
        if (const auto held = insanity.lock())
            held->onHumanDied(human);
    };
    systems.state = createGameState(parts.core, parts.client, parts.stageHandler,
                                    layerFacts(systems, parts, characters), parts.settings, services);
    for (const char* step : {"observer gameState", "observer gameNetwork", "event Default gameNetwork",
                             "loaded gameState", "loaded gameNetwork", "unloaded gameNetwork", "died characters",
                             "died insanity", "died gameState", "died gameNetwork"})
        systems.order.push_back(step);
    connectBerserkerAndClones(wiring, systems);
    connectGameState(wiring, systems);
    return systems;
}

void addInsanityEffects(GameSystems& systems, const GameSystemsParts& parts,
                        boost::shared_ptr<deferred_shading::DeferredShadingSystem> deferredShading)
{
    const boost::shared_ptr<MonsterArmsEffect> arms =
        addInsanityEffects(systems.insanity, parts.core, parts.client, systems.state.characterHandler,
                           deferredShading, parts.settings, systems.state.stateHandler);
    const boost::weak_ptr<MonsterArmsEffect> weak = arms;
    parts.stageHandler->connectStageLoaded([weak](boost::shared_ptr<Stage> stage) {
        if (const auto held = weak.lock())
            held->onStageLoaded(stage);
    });
    parts.stageHandler->connectStageUnloaded([weak] {
        if (const auto held = weak.lock())
            held->onStageUnloaded();
    });
    systems.order.push_back("loaded monsterArms");
    systems.order.push_back("unloaded monsterArms");
    systems.arms = arms;
}

void addGameEndingRooms(GameSystems& systems, const GameSystemsParts& parts)
{
    Wiring wiring(systems, parts);
    systems.endingRooms =
        boost::make_shared<GameEndingRoomSystem>(systems.endGame, systems.state.characterHandler, parts.client);
    wiring.stage("endingRooms", systems.endingRooms);
    wiring.event("endingRooms", systems.endingRooms, INGAME);
}

} // namespace tolvek
