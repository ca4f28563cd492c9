/*
 * Builds the game's rule systems and wires them to each other, to the stage, to the client and to
 * the game state. createGameSystems makes one CharacterHandler that it passes to every system it
 * builds, then builds the rules, scare traps, insanity meter, character loader and monster kinds.
 * It registers their ticks, observers and stage slots, and builds the game state last, whose death
 * slot and facts layer over these systems. Cross-system links go through small classes or lambdas
 * that hold their target weakly, so a call after the target is gone does nothing. Registrations
 * note every link into systems.order, and addInsanityEffects and addGameEndingRooms append their
 * later systems to that same list.
 */
#include "app/tolvek/GameSystemsWiring.h"

#include "game/characters/SystemNames.h"

#include <boost/make_shared.hpp>
#include <boost/weak_ptr.hpp>

#include "app/tolvek/BerserkerWiring.h"
#include "app/tolvek/BlindWiring.h"
#include "app/tolvek/InsanityWiring.h"
#include "app/tolvek/KindViews.h"
#include "app/tolvek/MonsterKindParts.h"
#include "app/tolvek/ObserverPlaces.h"
#include "app/tolvek/Registrations.h"
#include "app/tolvek/SpectrumWiring.h"
#include "app/tolvek/StatueWiring.h"
#include "engine/media/graphics/GraphicsSystem.h"
#include "engine/media/gui/GuiSystem.h"
#include "engine/world/core/Core.h"
#include "engine/world/scenes/Scene.h"
#include "game/characters/berserker/BerserkerEnergyRegenerationSystem.h"
#include "game/characters/berserker/BerserkerFacts.h"
#include "game/characters/berserker/BerserkerSetup.h"
#include "game/characters/berserker/BerserkerTeleportSystem.h"
#include "game/characters/blind/BlindMonsterHearingSystem.h"
#include "game/characters/CharacterHandler.h"
#include "game/characters/CharacterLoader.h"
#include "game/characters/CreationServices.h"
#include "game/characters/insanity/InsanitySystem.h"
#include "game/characters/monsters/MonsterArmsEffect.h"
#include "game/characters/LoaderServices.h"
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

// The scare-trap resets asked by the character loader and by the Blind's and
// the Statue's players reach the trap system while it lasts.
class TrapResetLink : public ScareTrapReset
{
public:
    // The trap system is held weakly, so a reset asked after it is gone does nothing.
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
    // The hearing is made by wireBlind after the trap system that needs this link exists, so it is
    // bound later. A trap going off before bind reaches no one.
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
    // Both calls forward to the one particle handler while it lasts.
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

// Built in dependency order: game modes take the end-game handler, and death takes the game modes.
// Items and manipulation share one Deeds, while the scare traps get their own.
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
    // Item actions reach the manipulation system, so buildRules must have run first.
    const auto actions = boost::make_shared<ItemActionFactory>(
        parts.core->getCollisionTester(), parts.core->getGraphicsSystem()->getCamera(), systems.manipulation);
    const auto loader = boost::make_shared<CharacterLoader>(characters, trapReset, actions, insanity,
                                                            boost::make_shared<DustLink>(parts.particleFx),
                                                            parts.settings, parts.core);
    // The loader is given these after its construction, through setCreationServices.
    CreationServices creation;
    creation.items = systems.items;
    creation.spectator = systems.spectator;
    creation.settings = GameSettings::getInstance();
    const boost::weak_ptr<CharacterHandler> weakCharacters = characters;
    // Each call makes a new distance update for the survivor. If the handler is gone, the empty
    // pointer from lock is passed on as is.
    creation.statueUpdate = [weakCharacters](boost::shared_ptr<Human> survivor) {
        return boost::make_shared<StatueDistanceUpdate>(weakCharacters.lock(), survivor);
    };
    // Only the local survivor's items show on screen: a respawned survivor's
    // window replaces its body's, which keeps the items.
    const boost::weak_ptr<gui::GuiSystem> gui = parts.core->getGuiSystem();
    // This is shared by every call of the lambda and remembers the last local window made.
    const auto shown = boost::make_shared<boost::weak_ptr<InventoryWindow>>();
    // A non-local survivor gets InventoryItems with an empty window. A local one closes the
    // previous local window and opens a new one, so at most one local window stays open. With the
    // GUI gone, the window stays empty as well.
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
void connectRulesToStage(Registrations& registrations, const GameSystems& systems)
{
    registrations.stage("endGame", systems.endGame);
    const boost::shared_ptr<LifeMode> life = systems.gameModes->getLifeMode();
    registrations.stage("lifeMode", life);
    registrations.stage("death", systems.death);
    // On load, the Blind's hearing is only told whether the stage is Black Lake Woods.
    registrations.loaded("blindHearing", systems.blindHearing,
                  [](BlindMonsterHearingSystem& held, boost::shared_ptr<Stage> stage) {
                      held.onStageLoaded(stage->isBlackLakeWoods());
                  });
    registrations.unloaded("blindHearing", systems.blindHearing,
                    [](BlindMonsterHearingSystem& held) { held.onStageUnloaded(); });
    registrations.stage("items", systems.items);
    registrations.stage("scareTraps", systems.scareTraps);
    registrations.stage("manipulation", systems.manipulation);
    registrations.loaded("spectator", systems.spectator,
                  [](SpectatorCameraSystem& held, boost::shared_ptr<Stage> stage) { held.onStageLoaded(stage); });
    // The next stage starts its own watch, with its first view after the delay.
    registrations.unloaded("spectator", systems.spectator, [](SpectatorCameraSystem& held) { held.stopSpectating(); });
    // Insanity hears only the stage's unloading here; its load is not connected.
    registrations.unloaded("insanity", systems.insanity, [](InsanitySystem& held) { held.onStageUnloaded(); });
}

void connectBerserkerAndClones(Registrations& registrations, const GameSystems& systems)
{
    // The Berserker systems get the loaded scene's spawn points along with the stage kind.
    registrations.loaded("berserker", systems.berserker, [](BerserkerSystems& held, boost::shared_ptr<Stage> stage) {
        held.onStageLoaded(stage->isBlackLakeWoods(), stage->getScene()->getSpawnPoints());
    });
    registrations.unloaded("berserker", systems.berserker, [](BerserkerSystems& held) { held.onStageUnloaded(); });
    // Clones are cleared on each unload; nothing is connected for load.
    registrations.unloaded("statueClones", systems.statueClones, [](StatueClonesSystem& held) { held.clear(); });
}

void connectGameState(Registrations& registrations, const GameSystems& systems)
{
    const boost::weak_ptr<GameStateHandler> registry = systems.state.stateHandler;
    // These signals are connected directly rather than through Registrations, so each is followed
    // by a note that records the link in systems.order.
    systems.gameModes->getLifeMode()->connectRespawn([registry](boost::shared_ptr<Human> human) {
        if (const auto held = registry.lock())
            held->onRespawn(human);
    });
    registrations.note("respawn", "gameState");
    // Every copy re-arms the traps around the Berserker's new place before
    // the replication holds back its old one.
    const boost::weak_ptr<ScareTrapSystem> traps = systems.scareTraps;
    // This is connected before replication's slot on the same signal, and the slots run in the
    // order they were connected. Swapping the two connects would reverse what happens on a
    // teleport.
    systems.berserker->teleports->connectTeleported([traps] {
        if (const auto held = traps.lock())
            held->armTrapsNearMonster();
    });
    registrations.note("teleported", "scareTraps");
    const boost::weak_ptr<GameNetworkHandler> replication = systems.state.networkHandler;
    systems.berserker->teleports->connectTeleported([replication] {
        if (const auto held = replication.lock())
            held->onBerserkerTeleported();
    });
    registrations.note("teleported", "gameNetwork");
    // The dead let go: a client's own release arrives after its death and is refused.
    const boost::weak_ptr<ManipulationSystem> grabs = systems.manipulation;
    // This is a second slot on the death system, next to the game state's single death slot.
    systems.death->connectDied([grabs](boost::shared_ptr<Human> human) {
        if (const auto held = grabs.lock())
            held->onCharacterDied(human);
    });
    registrations.note("died", "manipulation");
}

// The meter runs in "Ingame" and hears of objects hitting the survivor and of
// the traps going off; the stage's end and deaths reach it with the other
// systems' slots. Its effects come once the game state exists.
boost::shared_ptr<InsanitySystem> createInsanity(Registrations& registrations, const GameSystems& systems,
                                                 const GameSystemsParts& parts,
                                                 boost::shared_ptr<CharacterHandler> characters)
{
    // Weak captures in the slots below mean the hit and trap signals never keep the meter alive.
    const boost::shared_ptr<InsanitySystem> insanity = createInsanitySystem(parts.core, characters);
    registrations.event("insanity", insanity, INGAME);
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
    // The facts are layered: body facts over the given ones, Berserker facts over those, and
    // createGameState adds character facts on top.
    const auto bodies = boost::make_shared<BodyFacts>(parts.facts, characters);
    // This reads systems.berserker, so it must run after wireBerserker.
    return boost::make_shared<BerserkerFacts>(bodies, systems.berserker->teleports);
}

} // namespace

GameSystems createGameSystems(const GameSystemsParts& parts)
{
    GameSystems systems;
    // Every registration below is noted into systems.order.
    Registrations registrations(parts.core, parts.client, parts.stageHandler, systems.order);
    // This one character handler is passed to every system built here and to the game state.
    const auto characters = boost::make_shared<CharacterHandler>();
    buildRules(systems, parts, characters);
    // The life mode ticks in DEFAULT, while the other rule systems registered here tick in INGAME.
    registrations.event("lifeMode", systems.gameModes->getLifeMode(), core::Core::DEFAULT);

    // The link exists before the Blind's hearing so the trap system can be built with it. It is
    // bound further down, once wireBlind has returned.
    const auto hearing = boost::make_shared<TrapHearingLink>();
    systems.scareTraps = boost::make_shared<ScareTrapSystem>(hearing, characters, parts.core->getCollisionTester(),
                                                             parts.client, boost::make_shared<Deeds>());
    // The loader and the Blind's and Statue's players reach the traps only through this weak link.
    const auto trapReset = boost::make_shared<TrapResetLink>(systems.scareTraps);
    // Insanity is made before the loader, which takes it as its insanity reset.
    systems.insanity = createInsanity(registrations, systems, parts, characters);
    const auto loader = buildLoader(systems, parts, characters, trapReset, systems.insanity);

    // The same parts feed the wiring of every monster kind.
    const MonsterKindParts kinds{parts.core,   loader,    characters,         parts.client,      systems.death,
                                 trapReset,    systems.scareTraps, systems.spectator, parts.settings->controls};
    systems.blindHearing = wireBlind(kinds);
    systems.statueClones = wireStatue(kinds);
    registrations.event("blindHearing", systems.blindHearing, INGAME);
    registrations.event("statueClones", systems.statueClones, INGAME);
    // From here on, traps going off reach the Blind's hearing.
    hearing->bind(systems.blindHearing);
    // The Spectrum's wiring returns nothing that is kept here.
    wireSpectrum(kinds);
    registrations.event("scareTraps", systems.scareTraps, INGAME);
    registrations.input("spectator", systems.spectator, INGAME);

    registrations.observe("endGame", systems.endGame, observer_place::END_GAME_HANDLER);
    registrations.observe("death", systems.death, observer_place::DEATH_SYSTEM);
    registrations.observe("blindHearing", systems.blindHearing, observer_place::BLIND_MONSTER_HEARING_SYSTEM);
    registrations.observe("items", systems.items, observer_place::ITEM_SYSTEM);
    registrations.observe("scareTraps", systems.scareTraps, observer_place::SCARE_TRAP_SYSTEM);
    registrations.observe("manipulation", systems.manipulation, observer_place::MANIPULATION_SYSTEM);
    // The Berserker's regeneration and teleports are registered right after they are wired.
    systems.berserker = wireBerserker(kinds);
    registerBerserkerSystems(registrations, *systems.berserker);
    registrations.observe("statueClones", systems.statueClones, observer_place::STATUE_CLONES_SYSTEM);

    // The stage slots are connected before the game state exists, so the game state's own stage
    // slots come after these.
    connectRulesToStage(registrations, systems);

    GameStateServices services;
    services.death = systems.death;
    services.grabs = systems.manipulation;
    services.bodyItems = systems.items;
    services.kindViews = boost::make_shared<KindViews>();
    services.characterHandler = characters;
    services.loader = loader;
    const boost::weak_ptr<InsanitySystem> insanity = systems.insanity;
    // Through the game state's one death slot, insanity hears a death right after the character
    // handler.
    services.diedAfterCharacters = [insanity](boost::shared_ptr<Human> human) {
        if (const auto held = insanity.lock())
            held->onHumanDied(human);
    };
    // Passing systems.order makes the game state's registrations land in the same list.
    systems.state = createGameState(parts.core, parts.client, parts.stageHandler,
                                    layerFacts(systems, parts, characters), parts.settings, services, &systems.order);
    // The game state's one death slot tells these in turn.
    for (const char* name : {"characters", "insanity", "gameState", "gameNetwork"})
        registrations.note("died", name);
    // Run after the game state is built, since connectGameState reads its registry and
    // replication.
    connectBerserkerAndClones(registrations, systems);
    connectGameState(registrations, systems);
    return systems;
}

// Must run after createGameSystems, since it reads the insanity system and the game state's
// handlers. A new Registrations over the same order appends the monster arms' stage slot after all
// earlier ones.
void addInsanityEffects(GameSystems& systems, const GameSystemsParts& parts,
                        boost::shared_ptr<deferred_shading::DeferredShadingSystem> deferredShading)
{
    const boost::shared_ptr<MonsterArmsEffect> arms =
        addInsanityEffects(systems.insanity, parts.core, parts.client, systems.state.characterHandler,
                           deferredShading, parts.settings, systems.state.stateHandler);
    Registrations registrations(parts.core, parts.client, parts.stageHandler, systems.order);
    registrations.stage("monsterArms", arms);
    systems.arms = arms;
}

// Also runs after createGameSystems. The ending rooms hear the stage and tick in INGAME, noted
// after everything registered before.
void addGameEndingRooms(GameSystems& systems, const GameSystemsParts& parts)
{
    Registrations registrations(parts.core, parts.client, parts.stageHandler, systems.order);
    systems.endingRooms =
        boost::make_shared<GameEndingRoomSystem>(systems.endGame, systems.state.characterHandler, parts.client);
    registrations.stage("endingRooms", systems.endingRooms);
    registrations.event("endingRooms", systems.endingRooms, INGAME);
}

} // namespace tolvek
