// The start-up's players' list: its own layout loaded, the stage's loads and
// unloads followed, and the game client's rules told of its measurement.

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "StageWiringFixture.h"
#include "app/tolvek/PlayersStatsWiring.h"
#include "engine/world/core/Core.h"
#include "engine/world/core/CoreState.h"
#include "engine/world/old_entities/EntitySystem.h"
#include "engine/world/scenes/SceneBuilder.h"
#include "engine/world/scenes/SceneFactory.h"
#include "game/protocol/PlayerInfo.h"
#include "game/protocol/PlayersPingRequest.h"
#include "game/protocol/PlayersState.h"
#include "game/rules/StageHandler.h"
#include "game/session/SessionHarness.h"
#include "game/session/TolvekSave.h"
#include "game/ui/LobbyButtonHandlers.h"
#include "game/ui/PlayersStatsHandler.h"
#include "harness/RenderHarness.h"

namespace
{

// The key code given to buttonPressed; it is Tab in OIS's numbering.
const int TAB = 15;

class PlayersStatsWiringTest : public wiring_test::StageWiringFixture
{
protected:
    // Adds the input systems and states the wiring looks up. It also makes a settings object at a
    // path that does not exist, given its values by resetDefaults rather than by loading.
    void prepareEngine() override
    {
        for (const char* name : {"Ingame", "Pause"})
            engine->createInputSystem(name);
        for (const char* name : {tolvek::StageHandler::PREGAME_STATE, tolvek::StageHandler::MENU_STATE})
            engine->addCoreState(boost::make_shared<core::CoreState>(name, true, true));
        settings = boost::make_shared<tolvek::TolvekSave>("/nonexistent/tolvek.save");
        settings->resetDefaults();
    }

    boost::shared_ptr<tolvek::TolvekSave> settings;
};

} // namespace

TEST_F(PlayersStatsWiringTest, TheListFollowsTheStageAndTheRulesSeeItsMeasurement)
{
    // The client hosts with a peer at port 40001, and the second player gets that address, so the
    // later request comes from a known player.
    session_harness::host(*client, {{1, 40001}});
    players->players[0]->name = "Anna";
    players->players[1]->name = "Bo";
    players->players[1]->setAddress(session_harness::address(40001));
    auto facts = boost::make_shared<session_harness::FakeFacts>();
    const tolvek::PlayersStats stats = tolvek::wirePlayersStats(
        {engine, client, stageHandler, settings, boost::make_shared<tolvek::KickHandler>(client), facts});
    // The wiring must hand back a handler before anything is pressed; its list starts hidden.
    ASSERT_TRUE(stats.handler);
    EXPECT_FALSE(stats.handler->getLayout()->isVisible());
    // With no stage loaded, Tab leaves the list hidden.
    stats.handler->buttonPressed(TAB, 0, 0);
    EXPECT_FALSE(stats.handler->getLayout()->isVisible());

    // The tick lets the requested load finish. Only then does Tab show the list, and after it the
    // facts double reports a measurement pending.
    stageHandler->requestStageLoad("Factory");
    tick();
    ASSERT_TRUE(stageHandler->getStage());
    stats.handler->buttonPressed(TAB, 0, 0);
    EXPECT_TRUE(stats.handler->getLayout()->isVisible());
    EXPECT_TRUE(stats.facts->pingMeasurementPending());
    // A peer's request while the host's measurement is young goes no further.
    client->onPeerPacket(session_harness::udp(boost::make_shared<tolvek::PlayersPingRequest>(),
                                              session_harness::address(40001)));
    client->handle(0);
    // The peer's request is counted once, under its own label, as dropped for bad values.
    EXPECT_EQ(client->getAuthority().dropCount(tolvek::PlayersPingRequest::LABEL,
                                               tolvek_network::DropReason::BAD_VALUES),
              1);

    // After the unload the list hides by itself, and Tab no longer shows it.
    stageHandler->requestStageUnload();
    tick();
    EXPECT_FALSE(stats.handler->getLayout()->isVisible());
    stats.handler->buttonPressed(TAB, 0, 0);
    EXPECT_FALSE(stats.handler->getLayout()->isVisible());
}
