#pragma once

// What the start-up's wiring functions are handed: the engine with the game
// data, a client with its stage handler and the players' rows.

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "engine/world/core/Core.h"
#include "engine/world/core/CoreState.h"
#include "engine/world/old_entities/EntitySystem.h"
#include "engine/world/scenes/SceneBuilder.h"
#include "engine/world/scenes/SceneFactory.h"
#include "game/protocol/PlayerInfo.h"
#include "game/protocol/PlayersState.h"
#include "game/rules/MenuBackground.h"
#include "game/rules/StageHandler.h"
#include "game/session/SessionHarness.h"
#include "harness/GameDataEngine.h"
#include "harness/RenderHarness.h"

namespace wiring_test
{

class StageWiringFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        harness::startWithGameData(*engine, setup);
        prepareEngine();
        client = boost::make_shared<tolvek_network::TolvekClient>(
            boost::make_shared<game_network::UdpPunchThroughClient>());
        stageHandler = boost::make_shared<tolvek::StageHandler>(
            engine, boost::make_shared<scenes::SceneBuilder>(engine->getSceneManager(), core::Core::DEFAULT, ""),
            boost::make_shared<scenes::SceneFactory>(engine->getSceneManager()),
            boost::make_shared<tolvek::MenuBackground>(), client);
        players = tolvek::PlayersState::getInstance();
        for (int row = 0; row < tolvek::PlayersState::ROWS; ++row)
            players->addPlayer(boost::make_shared<tolvek::PlayerInfo>());
    }

    void TearDown() override
    {
        players->players.clear();
        players->monsterType = tolvek::NO_CHARACTER;
        stageHandler.reset();
        client->releaseObservers();
        client.reset();
        releaseEngineParts();
        old_entities::EntitySystem::getInstance()->destroyAllObjects();
        engine->shutdown();
    }

    // The event and input systems and the states the wiring finds at start-up.
    virtual void prepareEngine() {}
    // What the test holds of the engine goes before the engine does.
    virtual void releaseEngineParts() {}

    // One whole countdown of the stage handler's, or the ticks given.
    void tick(int ticks = tolvek::StageHandler::COUNTDOWN)
    {
        for (int i = 0; i < ticks; ++i)
            stageHandler->handle(0.05f);
    }

    harness::SetupFolder setup;
    const boost::shared_ptr<core::Core> engine = core::Core::getInstance();
    boost::shared_ptr<tolvek_network::TolvekClient> client;
    boost::shared_ptr<tolvek::StageHandler> stageHandler;
    boost::shared_ptr<tolvek::PlayersState> players;
};

} // namespace wiring_test
