#include "app/tolvek/GameStateWiring.h"

#include <boost/make_shared.hpp>

#include "app/tolvek/ObserverPlaces.h"
#include "app/tolvek/Registrations.h"
#include "engine/world/core/Core.h"
#include "game/characters/CharacterFacts.h"
#include "game/characters/CharacterHandler.h"
#include "game/characters/CharacterLoader.h"
#include "game/characters/LoaderServices.h"
#include "game/characters/RuleServices.h"
#include "game/characters/survivors/Human.h"
#include "game/characters/survivors/NoSurvivorActions.h"
#include "game/match/GameNetworkHandler.h"
#include "game/match/GameStateHandler.h"
#include "game/match/GameStateOutbox.h"
#include "game/match/MonsterKindViews.h"
#include "game/rules/StageHandler.h"
#include "game/session/TolvekClient.h"

namespace tolvek
{

namespace
{

void fillStandIns(GameStateServices& services, boost::shared_ptr<core::Core> core,
                  boost::shared_ptr<TolvekSave> settings)
{
    if (!services.death)
        services.death = boost::make_shared<NoDeaths>();
    if (!services.grabs)
        services.grabs = boost::make_shared<NoGrabConstraints>();
    if (!services.bodyItems)
        services.bodyItems = boost::make_shared<NoBodyItems>();
    if (!services.kindViews)
        services.kindViews = boost::make_shared<MonsterKindViews>();
    if (!services.characterHandler)
        services.characterHandler = boost::make_shared<CharacterHandler>();
    if (!services.loader)
        services.loader = boost::make_shared<CharacterLoader>(
            services.characterHandler, boost::make_shared<NoScareTrapReset>(), boost::make_shared<NoSurvivorActions>(),
            boost::make_shared<NoInsanityReset>(), boost::make_shared<NoDustParticles>(), settings, core);
}

void connectSignals(const GameState& state, boost::shared_ptr<StageHandler> stageHandler,
                    Registrations& registrations)
{
    // Slots hold the systems weakly: the signals' owners may outlive them.
    boost::weak_ptr<GameStateHandler> registry = state.stateHandler;
    // All three are held weakly, so a death arriving after a system is gone simply skips that
    // system.
    boost::weak_ptr<GameNetworkHandler> replication = state.networkHandler;
    boost::weak_ptr<CharacterHandler> characters = state.characterHandler;
    registrations.loaded("gameState", state.stateHandler,
                         [](GameStateHandler& held, boost::shared_ptr<Stage> stage) { held.onStageLoaded(stage); });
    registrations.loaded("gameNetwork", state.networkHandler,
                         [](GameNetworkHandler& held, boost::shared_ptr<Stage> stage) { held.onStageLoaded(stage); });
    registrations.unloaded("gameNetwork", state.networkHandler,
                           [](GameNetworkHandler& held) { held.onStageUnloaded(); });
    // This is copied out of the state so the slot captures the function itself, not the state.
    const auto afterCharacters = state.services.diedAfterCharacters;
    // This one slot fixes the death order: character handler, then the extra listener, then the
    // registry, then replication. An empty extra listener is skipped.
    state.services.death->connectDied([characters, afterCharacters, registry,
                                       replication](boost::shared_ptr<Human> human) {
        if (const auto held = characters.lock())
            held->onHumanDied(human);
        if (afterCharacters)
            afterCharacters(human);
        if (const auto held = registry.lock())
            held->onHumanDied(human);
        if (const auto held = replication.lock())
            held->onHumanDied(human);
    });
    boost::weak_ptr<StageHandler> stages = stageHandler;
    // The stage handler hears of each monster the loader makes; the monster itself is not passed
    // on.
    state.loader->connectMonsterCreated([stages](boost::shared_ptr<Monster>) {
        if (const auto held = stages.lock())
            held->onMonsterCreated();
    });
}

} // namespace

GameState createGameState(boost::shared_ptr<core::Core> core, boost::shared_ptr<tolvek_network::TolvekClient> client,
                          boost::shared_ptr<StageHandler> stageHandler,
                          boost::shared_ptr<const tolvek_network::SessionFacts> facts,
                          boost::shared_ptr<TolvekSave> settings, GameStateServices services,
                          std::vector<std::string>* registered)
{
    // Registrations writes into a vector reference, so when the caller gives none, this local
    // vector takes the notes and is dropped on return.
    std::vector<std::string> unnoted;
    Registrations registrations(core, client, stageHandler, registered ? *registered : unnoted);
    fillStandIns(services, core, settings);
    GameState state;
    state.services = services;
    state.characterHandler = services.characterHandler;
    state.loader = services.loader;
    // One outbox is shared by the registry and replication, so both send through the same client.
    const boost::shared_ptr<GameStateOutbox> outbox = makeClientOutbox(client);
    state.stateHandler = boost::make_shared<GameStateHandler>(
        GameStateHandler::Services{services.death, services.characterHandler, services.loader, outbox, core,
                                   services.bodyItems, services.kindViews});
    state.networkHandler =
        boost::make_shared<GameNetworkHandler>(outbox, state.stateHandler, services.loader, services.grabs);
    registrations.observe("gameState", state.stateHandler, observer_place::GAME_STATE_HANDLER);
    registrations.observe("gameNetwork", state.networkHandler, observer_place::GAME_NETWORK_HANDLER);
    // Only replication ticks, in the DEFAULT group; the registry is an observer only.
    registrations.event("gameNetwork", state.networkHandler, core::Core::DEFAULT);
    connectSignals(state, stageHandler, registrations);
    state.facts = boost::make_shared<CharacterFacts>(facts, services.characterHandler, services.loader);
    // From here on the client reads the layered facts, which resolve characters through the
    // handler and loader built above.
    client->setSessionFacts(state.facts);
    return state;
}

} // namespace tolvek
