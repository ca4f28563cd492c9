// Loading and unloading on request and on the host's messages.

#include <ostream>
#include <string>

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "app/tolvek/ObserverPlaces.h"
#include "engine/world/core/CoreState.h"
#include "game/protocol/StageState.h"
#include "game/rules/StageFacts.h"
#include "game/rules/StageHandler.h"
#include "game/session/SessionHarness.h"
#include "rules/StageFixture.h"

namespace
{

// Counts how often the menu's background was shown and taken down.
class CountingMenu : public tolvek::MenuBackground
{
public:
    // Counts the calls instead of showing anything.
    void load() override { ++loads; }
    void unload() override { ++unloads; }
    int loads = 0;
    int unloads = 0;
};

class StageHandlerTest : public fixtures::StageFixture
{
protected:
    void SetUp() override
    {
        // The pregame and menu core states are added so the handler can switch between them, and
        // its loaded and unloaded signals are counted for the tests' checks.
        StageFixture::SetUp();
        for (const char* name : {tolvek::StageHandler::PREGAME_STATE, tolvek::StageHandler::MENU_STATE})
            engine->addCoreState(boost::make_shared<core::CoreState>(name, true, true));
        client = boost::make_shared<tolvek_network::TolvekClient>(
            boost::make_shared<game_network::UdpPunchThroughClient>());
        handler = boost::make_shared<tolvek::StageHandler>(engine, sceneBuilder, sceneFactory, menu, client);
        handler->connectStageLoaded([this](boost::shared_ptr<tolvek::Stage>) { ++loadedSignals; });
        handler->connectStageUnloaded([this] { ++unloadedSignals; });
    }

    void TearDown() override
    {
        // The handler, built with the client, is released first, and both go before the fixture
        // shuts the engine down.
        handler.reset();
        client.reset();
        StageFixture::TearDown();
    }

    // By default runs one full countdown of ticks, each of 0.05 s.
    void tick(int ticks = tolvek::StageHandler::COUNTDOWN)
    {
        for (int i = 0; i < ticks; ++i)
            handler->handle(0.05f);
    }

    // Marks the packet as coming from the host at the packet's own address before handing it to
    // the handler.
    void receive(boost::shared_ptr<network::UdpPacket> packet)
    {
        tolvek_network::Sender sender;
        sender.address = packet->address();
        sender.fromHost = true;
        handler->onPeerPacket(packet, sender);
    }

    template <class T>
    void receive(boost::shared_ptr<T> message)
    {
        // Port 40000 is the host address that every test here uses.
        receive(session_harness::udp(message, session_harness::address(40000)));
    }

    boost::shared_ptr<CountingMenu> menu = boost::make_shared<CountingMenu>();
    boost::shared_ptr<tolvek_network::TolvekClient> client;
    boost::shared_ptr<tolvek::StageHandler> handler;
    int loadedSignals = 0;
    int unloadedSignals = 0;
};

TEST_F(StageHandlerTest, AStageLoadsOnTheFifthTickAndRoundsLeaveNoJointBehind)
{
    // Each round loads, reloads over the loaded stage, then unloads. The fixture stage adds 2
    // constraints, a reload keeps the count at 2, and an unload returns it to jointsBefore.
    for (int round = 0; round < 3; ++round)
    {
        handler->requestStageLoad(FIXTURE_STAGE);
        // A requested load picks a seed of at least 1.
        EXPECT_GE(handler->getInfo().seed, 1);
        tick(4);
        EXPECT_FALSE(handler->getStage());
        tick(1);
        ASSERT_TRUE(handler->getStage());
        EXPECT_EQ("Pregame", engine->getCurrentStateName());
        EXPECT_EQ(jointsBefore + 2, world()->getNumConstraints());

        // Loading over a loaded stage clears the old one first.
        handler->requestStageLoad(FIXTURE_STAGE);
        tick();
        EXPECT_EQ(jointsBefore + 2, world()->getNumConstraints());

        handler->requestStageUnload();
        tick();
        EXPECT_FALSE(handler->getStage());
        EXPECT_EQ("Menu", engine->getCurrentStateName());
        EXPECT_EQ(jointsBefore, world()->getNumConstraints());
    }
    // Each round gives two loaded signals and two unloaded ones, since clearing the old stage on
    // reload counts as an unload: 2 × 3 = 6.
    EXPECT_EQ(6, loadedSignals);
    EXPECT_EQ(6, unloadedSignals);
    EXPECT_EQ(6, handler->getLoadCount());
    // Each first load takes the background down, each unload shows it again.
    EXPECT_EQ(3, menu->unloads);
    EXPECT_EQ(3, menu->loads);
}

TEST_F(StageHandlerTest, ALaterRequestCancelsAPendingOne)
{
    // After 2 ticks the unload replaces the pending load: no stage and no loaded signal, yet one
    // unloaded signal. A load requested during a pending unload then wins, and the unloaded count
    // stays at 1.
    handler->requestStageLoad(FIXTURE_STAGE);
    tick(2);
    handler->requestStageUnload();
    tick();
    EXPECT_FALSE(handler->getStage());
    EXPECT_EQ(0, loadedSignals);
    EXPECT_EQ(1, unloadedSignals);

    handler->requestStageUnload();
    tick(2);
    handler->requestStageLoad(FIXTURE_STAGE);
    tick();
    EXPECT_TRUE(handler->getStage());
    EXPECT_EQ(1, unloadedSignals);
}

TEST_F(StageHandlerTest, TheHostsStageMessageLoadsItsStageWithItsSeed)
{
    receive(boost::make_shared<tolvek::StageInfo>(FIXTURE_STAGE, 4242));
    // The menu background goes down as soon as the message arrives, before any tick.
    EXPECT_EQ(1, menu->unloads);
    tick();
    ASSERT_TRUE(handler->getStage());
    EXPECT_EQ(4242, handler->getInfo().seed);

    // A running stage is never replaced by a message.
    receive(boost::make_shared<tolvek::StageInfo>("elsewhere", 1));
    tick();
    EXPECT_EQ(1, handler->getLoadCount());
    EXPECT_EQ(FIXTURE_STAGE, handler->getInfo().stageName);
}

TEST_F(StageHandlerTest, TheHostsStateOpensMovesAndDestroysObjects)
{
    receive(boost::make_shared<tolvek::StageInfo>(FIXTURE_STAGE, 99));
    tick();
    boost::shared_ptr<tolvek::Stage> stage = handler->getStage();
    ASSERT_TRUE(stage);
    boost::shared_ptr<old_entities::Object> door = stage->getScene()->getObject("front_door");
    ASSERT_TRUE(door->isStatic());
    const int key = stage->getObjects().front()->getId();

    // The state carries one known and one unknown object and destroys the key and an unknown id;
    // the unknown ids are passed over.
    auto state = boost::make_shared<tolvek::StageState>();
    auto placed = boost::make_shared<tolvek::ObjectInfo>();
    placed->id = door->getId();
    placed->position = tolvek::Vector3dInfo(0, 1, -2.5f);
    placed->orientation = tolvek::QuaternionInfo(0, 0, 2, 0); // normalised before use
    state->objects.add(placed);
    auto unknown = boost::make_shared<tolvek::ObjectInfo>();
    unknown->id = 9999;
    state->objects.add(unknown);
    state->destroyedObjects = {key, 9998};
    receive(state);

    // Placing the door makes it dynamic with the mask the fixture's door is expected to have; (0,
    // 0, 2, 0) normalised has a y of 1.
    EXPECT_FALSE(door->isStatic());
    EXPECT_EQ(1037, door->getMask());
    EXPECT_FLOAT_EQ(-2.5f, door->getPosition().getZ());
    EXPECT_FLOAT_EQ(1, door->getOrientation().getY());
    EXPECT_FALSE(entities->getObject(key));
    // The stage's own state then lists only the key, not 9998.
    EXPECT_EQ((std::list<std::int32_t>{key}), stage->makeState()->destroyedObjects);
}

TEST_F(StageHandlerTest, TheRulesLearnTheStageFromIt)
{
    // Facts built on the handler can answer before any stage exists: not loaded, no spawn points.
    tolvek::StageFacts facts(handler);
    EXPECT_FALSE(facts.stageLoaded());
    EXPECT_EQ(0, facts.spawnPointCount());
    receive(boost::make_shared<tolvek::StageInfo>(FIXTURE_STAGE, 3));
    tick();
    boost::shared_ptr<tolvek::Stage> stage = handler->getStage();
    EXPECT_TRUE(facts.stageLoaded());
    EXPECT_EQ(1, facts.stageLoadCount());
    // The fixture stage has 5 spawn points; entityMask fills in mask for a known id and returns
    // false for 9999.
    EXPECT_EQ(5, facts.spawnPointCount());
    const int door = stage->getScene()->getObject("front_door")->getId();
    int mask = 0;
    EXPECT_TRUE(facts.entityMask(door, mask));
    EXPECT_EQ(1037, mask);
    EXPECT_FALSE(facts.entityMask(9999, mask));
    EXPECT_TRUE(facts.isScareTrap(stage->getScene()->getObject("frame")->getId()));
    EXPECT_FALSE(facts.isScareTrap(door));
    // entityCount must equal the number of objects whose mask is anywhere from INT_MIN to INT_MAX.
    EXPECT_EQ(static_cast<int>(entities->getObjectsWithMaskInRange(INT_MIN, INT_MAX)->size()), facts.entityCount());
}

} // namespace

namespace
{

// The game client judges the host's stage messages with the stage's own facts.
TEST_F(StageHandlerTest, TheClientRefusesAStageStateThatDestroysADoor)
{
    // Giving the client the stage facts lets it judge the host's stage messages against the loaded
    // stage.
    client->setSessionFacts(boost::make_shared<tolvek::StageFacts>(handler));
    client->addObserver(handler, tolvek::observer_place::STAGE_HANDLER);
    session_harness::join(*client, 1, 40000);
    auto fromHost = [this](auto message) {
        client->onPeerPacket(session_harness::udp(message, session_harness::address(40000)));
        client->handle(0.02f);
    };

    // A name with a leading ../ is refused, so no stage loads.
    fromHost(boost::make_shared<tolvek::StageInfo>("../" + std::string(FIXTURE_STAGE), 5));
    tick();
    EXPECT_FALSE(handler->getStage());

    handler->requestStageLoad(FIXTURE_STAGE);
    tick(); // the load asks the host for its state once
    boost::shared_ptr<tolvek::Stage> stage = handler->getStage();
    ASSERT_TRUE(stage);
    const int door = stage->getScene()->getObject("front_door")->getId();
    const int key = stage->getObjects().front()->getId();

    auto destroysDoor = boost::make_shared<tolvek::StageState>();
    destroysDoor->destroyedObjects = {door};
    // Destroying a door is dropped as bad values and the door stays; destroying the key, just
    // below, is applied.
    fromHost(destroysDoor);
    EXPECT_TRUE(entities->getObject(door));
    EXPECT_EQ(1, client->getAuthority().dropCount(tolvek::StageState::LABEL,
                                                  tolvek_network::DropReason::BAD_VALUES));

    auto takesKey = boost::make_shared<tolvek::StageState>();
    takesKey->destroyedObjects = {key};
    fromHost(takesKey);
    EXPECT_FALSE(entities->getObject(key));
    // Only one answer per own request.
    fromHost(takesKey);
    EXPECT_EQ(1, client->getAuthority().dropCount(tolvek::StageState::LABEL, tolvek_network::DropReason::REPEAT));
}

} // namespace

namespace
{

struct NextStageCase
{
    const char* name;
    // Announced after the copy asked to leave the stage, not at the game's end.
    bool announcedWhileUnloading;
    // Set when the copy leaves the session before its unload, so the announced stage must not
    // load.
    bool leavesSession;
};

// Named by its row, so no address shows in the test's name.
void PrintTo(const NextStageCase& row, std::ostream* out)
{
    *out << row.name;
}

class NextStageTest : public StageHandlerTest, public testing::WithParamInterface<NextStageCase>
{
};

// The stage database here holds the fixture's stage alone.
class FixtureStageFacts : public tolvek::StageFacts
{
public:
    using StageFacts::StageFacts;
    // Only the name "rules fixture" gets id 0; every other name gets -1.
    int stageId(const std::string& name) const override { return name == "rules fixture" ? 0 : -1; }
};

// A copy still on the ended stage when the host starts the next keeps the
// announcement and loads it once its own unload is done.
TEST_P(NextStageTest, TheHostsNextStageWaitsForTheUnload)
{
    // The stage loads, and a second StageInfo while it runs is dropped with the stage reason.
    // clearInfo ends the game, and the next announcement, seed 77, waits. The unload finishes
    // within one countdown, and one more countdown loads the waiting stage unless the copy left,
    // which shows the menu instead.
    const NextStageCase& row = GetParam();
    client->setSessionFacts(boost::make_shared<FixtureStageFacts>(handler));
    client->addObserver(handler, tolvek::observer_place::STAGE_HANDLER);
    session_harness::join(*client, 1, 40000);
    auto fromHost = [this](auto message) {
        client->onPeerPacket(session_harness::udp(message, session_harness::address(40000)));
        client->handle(0.02f);
    };
    fromHost(boost::make_shared<tolvek::StageInfo>(FIXTURE_STAGE, 5));
    tick();
    ASSERT_TRUE(handler->getStage());

    // While the game runs the host cannot replace the stage.
    fromHost(boost::make_shared<tolvek::StageInfo>(FIXTURE_STAGE, 6));
    EXPECT_EQ(1, client->getAuthority().dropCount(tolvek::StageInfo::LABEL, tolvek_network::DropReason::STAGE));

    handler->clearInfo(); // the game's end
    if (row.announcedWhileUnloading)
    {
        handler->requestStageUnload();
        tick(2);
    }
    fromHost(boost::make_shared<tolvek::StageInfo>(FIXTURE_STAGE, 77));
    // The announcement alone loads nothing, so the count stays at the first load.
    EXPECT_EQ(1, handler->getLoadCount());
    if (row.leavesSession)
        client->leaveSession();
    if (!row.announcedWhileUnloading)
        handler->requestStageUnload();
    tick();
    EXPECT_FALSE(handler->getStage());
    EXPECT_EQ(1, unloadedSignals);
    // The menu background comes back only when the session was left.
    EXPECT_EQ(row.leavesSession ? 1 : 0, menu->loads);

    tick();
    if (row.leavesSession)
    {
        EXPECT_FALSE(handler->getStage());
        EXPECT_EQ("Menu", engine->getCurrentStateName());
        return;
    }
    ASSERT_TRUE(handler->getStage());
    EXPECT_EQ(77, handler->getInfo().seed);
    EXPECT_EQ(2, handler->getLoadCount());
    EXPECT_EQ("Pregame", engine->getCurrentStateName());
}

// The rows cover an announcement at the game's end, one during an unload already two ticks in, and
// one followed by leaving the session.
const NextStageCase NEXT_STAGE_CASES[] = {
    {"AtTheEnd", false, false},
    {"WhileUnloading", true, false},
    {"AfterLeaving", false, true},
};

// Each row is named by its name field, so the test names stay readable.
INSTANTIATE_TEST_SUITE_P(Rows, NextStageTest, testing::ValuesIn(NEXT_STAGE_CASES),
                         [](const testing::TestParamInfo<NextStageCase>& info) { return std::string(info.param.name); });

} // namespace
