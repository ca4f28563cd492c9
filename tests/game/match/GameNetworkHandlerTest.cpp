// Replication: what each copy sends per tick, how snapshots and the clients'
// records are applied, late join, leavers and the characters of a stage load.

#include <gtest/gtest.h>

#include "engine/world/old_entities/Object.h"
#include "game/match/GameStateFixture.h"
#include "game/protocol/HostInfo.h"
#include "game/protocol/RemovePlayer.h"
#include "game/protocol/StageState.h"

namespace
{

using game_state_test::Log;
using tolvek::CharacterType;
using tolvek::MonsterController;

// Default step in seconds for tick(). The crate test also updates the entities ten times by it,
// 0.5 s in all.
const float TICK = 0.05f;

// Tests that play a client set outbox->host to false. Otherwise the outbox answers as the host
// with player id 0.
class GameNetworkHandlerTest : public game_state_test::GameStateFixture
{
protected:
    // Gives the stage to the state handler and then to the network handler. The fixture's
    // loadStage() tells only the state handler, which is all the tests that check sending use.
    void load()
    {
        stateHandler->onStageLoaded(stage);
        networkHandler->onStageLoaded(stage);
    }

    // Runs one network step, whose timers advance by elapsed. So tick(4.9f) followed by tick(0.2f)
    // moves them on 5.1 s.
    void tick(float elapsed = TICK) { networkHandler->handle(elapsed); }

    // Builds one human record per type, in the given order, each at x 0 through the fixture's
    // info(). No monster or object record is added.
    static boost::shared_ptr<tolvek::CharactersGameState> snapshot(std::initializer_list<CharacterType> types)
    {
        auto state = boost::make_shared<tolvek::CharactersGameState>();
        for (CharacterType type : types)
            state->humans.push_back(info(type));
        return state;
    }
};

// With no stage loaded, a tick sends nothing, even with a local survivor present.
TEST_F(GameNetworkHandlerTest, NothingIsSentWithoutAStage)
{
    addSurvivor(tolvek::SURVIVOR_0, true);
    tick();
    EXPECT_TRUE(outbox->sent.empty());
}

// The outbox is the host by default. Each of the three ticks sends a characters snapshot listing
// types 0 and 2, the dead local survivor included. Only the tick after onObjectMoved adds an
// objects message, naming just the crate, after that tick's snapshot.
TEST_F(GameNetworkHandlerTest, AHostWithADeadSurvivorStillSendsTheCharactersEveryTickAndObjectsOnlyWhenMoved)
{
    loadStage();
    addSurvivor(tolvek::SURVIVOR_0, true)->getHuman()->die(true);
    addSurvivor(tolvek::SURVIVOR_2, false);
    tick();
    tick();
    const boost::shared_ptr<old_entities::Object> crate = entities->createObject("crate", core::Core::DEFAULT, nullptr);
    stateHandler->onObjectMoved(crate->getId(), algebra::Vector3d(1, 2, 3), algebra::Quaternion::IDENTITY);
    tick();
    EXPECT_EQ((Log{"to all 13 0 2", "to all 13 0 2", "to all 13 0 2", "to all 14 " + std::to_string(crate->getId())}),
              outbox->sent);
}

// The rows give a client's sends for its own survivor, alive or dead, with the monster driven
// remotely, locally or absent. A live survivor sends its record of type 1. A dead one sends
// nothing unless this copy drives the monster, which then sends a monster request.
TEST_F(GameNetworkHandlerTest, AClientSendsOnlyItsOwnCharacter)
{
    struct Row
    {
        bool survivorAlive;
        int monsterDriver; // -1 for no monster
        Log sent;
    };
    // Row 1 shows a live survivor's record goes alone when another player drives the monster. Row
    // 4 uses -1, so no monster is set at all.
    const Row rows[] = {
        {true, MonsterController::REMOTE_PLAYER, {"to host 17 type 1"}},
        {false, MonsterController::REMOTE_PLAYER, {}},
        {false, MonsterController::LOCAL_PLAYER, {"to host 18"}},
        {true, -1, {"to host 17 type 1"}},
    };
    outbox->host = false;
    loadStage();
    for (const Row& row : rows)
    {
        // Labels failures with the row, e.g. "1 -1" for the last one.
        SCOPED_TRACE(std::to_string(row.survivorAlive) + " " + std::to_string(row.monsterDriver));
        // Each row resets the state handler, loads the stage again and clears the outbox, so only
        // this row's tick is compared.
        stateHandler->reset();
        loadStage();
        outbox->sent.clear();
        auto local = addSurvivor(tolvek::SURVIVOR_1, true);
        if (!row.survivorAlive)
            local->getHuman()->die(true);
        if (row.monsterDriver != -1)
            setMonster(tolvek::Monster::BLIND, row.monsterDriver);
        tick();
        EXPECT_EQ(row.sent, outbox->sent);
    }
}

// The host's tick applies its computer-driven monster once. It then broadcasts a characters
// snapshot that lists no types, as no survivor was added.
TEST_F(GameNetworkHandlerTest, TheHostAppliesItsOwnComputersMonsterAndBroadcasts)
{
    loadStage();
    auto computer = setMonster(tolvek::Monster::BLIND, MonsterController::COMPUTER);
    tick();
    EXPECT_EQ(1, computer->applied);
    EXPECT_EQ(Log{"to all 13"}, outbox->sent);
}

// Client player 2: a snapshot before any stage state creates nothing and sends nothing. The first
// snapshot after the stage state creates survivors 0 and 3 through the loader and sends one join
// naming player 2. The repeated snapshot adds neither a survivor nor a second join, and no late
// join is recorded.
TEST_F(GameNetworkHandlerTest, TheFirstSnapshotAfterTheStageStateCreatesTheOthersAndAnnouncesTheJoinerOnce)
{
    outbox->host = false;
    outbox->playerId = 2;
    load();
    receive(snapshot({tolvek::SURVIVOR_0}));
    EXPECT_TRUE(outbox->sent.empty()) << "no stage state yet";
    receive(boost::make_shared<tolvek::StageState>());
    receive(snapshot({tolvek::SURVIVOR_0, tolvek::SURVIVOR_3}));
    receive(snapshot({tolvek::SURVIVOR_0, tolvek::SURVIVOR_3}));
    EXPECT_EQ((Log{"remote survivor 0", "remote survivor 3"}), loader->calls);
    EXPECT_EQ(Log{"to host 12 player 2"}, outbox->sent);
    EXPECT_TRUE(stateHandler->hasHumanController(tolvek::SURVIVOR_3));
    EXPECT_FALSE(networkHandler->isLateJoin());
}

// With no stage loaded at all, neither the stage state nor the snapshot creates a survivor or
// sends anything.
TEST_F(GameNetworkHandlerTest, SnapshotsWithoutAStageAreIgnored)
{
    outbox->host = false;
    receive(boost::make_shared<tolvek::StageState>());
    receive(snapshot({tolvek::SURVIVOR_0}));
    EXPECT_TRUE(loader->calls.empty());
    EXPECT_TRUE(outbox->sent.empty());
}

// A client's objects message reaches a frozen crate. The test expects the crate to stop being
// static right after the message and to reach x 4 within ten updates of 0.05 s.
TEST_F(GameNetworkHandlerTest, AClientUnfreezesALockedObjectBeforeMovingIt)
{
    outbox->host = false;
    load();
    const boost::shared_ptr<old_entities::Object> crate = entities->createObject("crate", core::Core::DEFAULT, nullptr);
    crate->freeze();
    ASSERT_TRUE(crate->isStatic());
    auto state = boost::make_shared<tolvek::ObjectsGameState>();
    auto object = boost::make_shared<tolvek::ObjectInfo>();
    object->id = crate->getId();
    object->position = tolvek::Vector3dInfo(4, 1, 2);
    object->orientation = tolvek::QuaternionInfo(algebra::Quaternion::IDENTITY);
    state->objects.push_back(object);
    // An entry whose id names no object rides in the same message, and the crate's expectations
    // still hold with it present.
    auto missing = boost::make_shared<tolvek::ObjectInfo>();
    missing->id = 99999;
    state->objects.push_back(missing);
    receive(state);
    EXPECT_FALSE(crate->isStatic());
    for (int frame = 0; frame < 10; ++frame)
        entities->update(TICK);
    EXPECT_NEAR(4, crate->getPosition().getX(), 0.01);
}

// Host: two remote survivors die and both handlers hear of it. After 4.9 s a record for survivor 1
// creates nothing. After 5.1 s both hold timers are gone, and a record for survivor 2 at x 3
// creates a remote survivor placed at x 3. So the hold ends after 4.9 s and by 5.1 s.
TEST_F(GameNetworkHandlerTest, TheHostIgnoresADeadSurvivorsRecordsUntilItsTimerRunsOut)
{
    load();
    for (CharacterType type : {tolvek::SURVIVOR_1, tolvek::SURVIVOR_2})
    {
        auto survivor = addSurvivor(type, false);
        networkHandler->onHumanDied(survivor->getHuman());
        stateHandler->onHumanDied(survivor->getHuman());
    }
    tick(4.9f);
    receive(info(tolvek::SURVIVOR_1), false, 1);
    EXPECT_TRUE(loader->calls.empty());
    // Both timers run out in the same tick.
    tick(0.2f);
    EXPECT_TRUE(networkHandler->getHoldTimers().empty());
    receive(info(tolvek::SURVIVOR_2, 3), false, 2);
    EXPECT_EQ(Log{"remote survivor 2"}, loader->calls);
    EXPECT_NEAR(3, stateHandler->getHumanController(tolvek::SURVIVOR_2)->getHuman()->getActor()->getPosition().getX(),
                0.001);
}

// A client may kill a leaver's survivor before the host does: the host's
// snapshots sent meanwhile still carry it and must not raise it again.
TEST_F(GameNetworkHandlerTest, AClientIgnoresADeadSurvivorInTheHostsSnapshotsUntilItsTimerRunsOut)
{
    // Client player 2 keeps its own copy of the host's survivor 0, which dies here.
    outbox->host = false;
    outbox->playerId = 2;
    load();
    auto survivor = addSurvivor(tolvek::SURVIVOR_0, false);
    networkHandler->onHumanDied(survivor->getHuman());
    stateHandler->onHumanDied(survivor->getHuman());
    tick(4.9f);
    // Within the hold, the host's snapshot carrying survivor 0 neither loads it nor gives it a
    // controller.
    receive(snapshot({tolvek::SURVIVOR_0}));
    EXPECT_TRUE(loader->calls.empty());
    EXPECT_FALSE(stateHandler->hasHumanController(tolvek::SURVIVOR_0));
    // A survivor back in the game, as one that respawns, is created again.
    tick(0.2f);
    EXPECT_TRUE(networkHandler->getHoldTimers().empty());
    receive(snapshot({tolvek::SURVIVOR_0}));
    EXPECT_EQ(Log{"remote survivor 0"}, loader->calls);
    EXPECT_TRUE(stateHandler->hasHumanController(tolvek::SURVIVOR_0));
}

// The record from player 1 reaches the existing remote survivor, whose controller applies it once,
// and no survivor is loaded. FakeHumanController only counts, so the x of 7 read back comes from
// the handlers writing the record into the human's info.
TEST_F(GameNetworkHandlerTest, AClientsRecordUpdatesItsSurvivorForTheNextSnapshot)
{
    load();
    auto remote = addSurvivor(tolvek::SURVIVOR_1, false);
    receive(info(tolvek::SURVIVOR_1, 7), false, 1);
    EXPECT_EQ(1, remote->applied);
    EXPECT_FLOAT_EQ(7, remote->getHuman()->getInfo()->state->position.x);
    EXPECT_TRUE(loader->calls.empty());
}

// Host with no stage: a request from player 1 hands a computer-driven monster to a remote
// controller, which takes the request's x of 5. A monster driven by this copy's own player keeps
// its controller and its position. The replaced or kept fake never applies the request.
TEST_F(GameNetworkHandlerTest, AMonsterPlayersRequestTakesTheMonsterFromTheComputerButNeverFromThisCopysPlayer)
{
    struct Row
    {
        int driver;
        int driverAfter;
        bool applied;
    };
    const Row rows[] = {
        {MonsterController::COMPUTER, MonsterController::REMOTE_PLAYER, true},
        {MonsterController::LOCAL_PLAYER, MonsterController::LOCAL_PLAYER, false},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.driver);
        // Each row replaces the previous row's monster.
        auto driven = setMonster(tolvek::Monster::BLIND, row.driver);
        auto request = boost::make_shared<tolvek::MonsterActionRequest>();
        request->state->position = tolvek::Vector3dInfo(5, 0, 0);
        receive(request, false, 1);
        const boost::shared_ptr<MonsterController> now = stateHandler->getMonsterController();
        EXPECT_EQ(row.driverAfter, now->getKind());
        EXPECT_EQ(row.applied, now->getMonster()->getMonsterInfo()->state->position.x == 5);
        EXPECT_EQ(0, driven->applied);
    }
}

TEST_F(GameNetworkHandlerTest, RightAfterATeleportReceivedMonsterStatesWaitButSurvivorsAndHandOversGoOn)
{
    load();
    outbox->host = false;
    auto remote = setMonster(tolvek::Monster::BERSERKER, MonsterController::REMOTE_PLAYER);
    networkHandler->onBerserkerTeleported();
    receive(snapshot({tolvek::SURVIVOR_2}));
    EXPECT_EQ(0, remote->applied);
    EXPECT_EQ(Log{"remote survivor 2"}, loader->calls);
    tick(0.05f);
    receive(snapshot({tolvek::SURVIVOR_2}));
    EXPECT_EQ(0, remote->applied);
    tick(0.06f);
    EXPECT_FLOAT_EQ(tolvek::GameNetworkHandler::IDLE_TIMER, networkHandler->getPostTeleportTimer());
    receive(snapshot({tolvek::SURVIVOR_2}));
    EXPECT_EQ(1, remote->applied);

    // On the host a player's request still takes the monster from the computer.
    outbox->host = true;
    // SetUp registers roles only for BLIND, so the berserker needs its own remote role before a
    // request can hand it over.
    loader->getMonsterRoles().setRemote(tolvek::Monster::BERSERKER, [](boost::shared_ptr<tolvek::Monster> m) {
        return boost::make_shared<tolvek::RemotePlayerMonsterController>(m);
    });
    setMonster(tolvek::Monster::BERSERKER, MonsterController::COMPUTER);
    networkHandler->onBerserkerTeleported();
    auto request = boost::make_shared<tolvek::MonsterActionRequest>();
    request->state->position = tolvek::Vector3dInfo(5, 0, 0);
    // The hand-over to a remote controller still happens during the wait, but the request's x of 5
    // is not applied to the monster.
    receive(request, false, 1);
    EXPECT_EQ(MonsterController::REMOTE_PLAYER, stateHandler->getMonsterController()->getKind());
    EXPECT_NE(5, stateHandler->getMonsterController()->getMonster()->getMonsterInfo()->state->position.x);
}

// With no stage loaded, a leaver only plays the disconnect sound, with no message shown and no
// death.
TEST_F(GameNetworkHandlerTest, APlayerLeavingInTheLobbyOnlySoundsTheDisconnect)
{
    setRow(1, tolvek::SURVIVOR_1, 1, "Ann");
    receiveMaster(boost::make_shared<tolvek_network::RemovePlayer>(1));
    EXPECT_EQ(1, disconnectSound->plays);
    EXPECT_TRUE(shown.empty());
    EXPECT_TRUE(deaths->kills.empty());
}

// With a stage, each of the three leavers plays the sound, but player 7, whose row was never set,
// shows no message. Player 1's survivor is killed silently, and player 2's monster passes to the
// computer role that SetUp registered for BLIND.
TEST_F(GameNetworkHandlerTest, ALeaversSurvivorDiesSilentlyAndALeavingMonsterPlayersMonsterGoesToTheComputer)
{
    load();
    setRow(1, tolvek::SURVIVOR_1, 1, "Ann");
    setRow(2, tolvek::BLIND, 2, "Bo");
    players->monsterType = tolvek::BLIND;
    addSurvivor(tolvek::SURVIVOR_1, false);
    setMonster(tolvek::Monster::BLIND, MonsterController::REMOTE_PLAYER);
    receiveMaster(boost::make_shared<tolvek_network::RemovePlayer>(1));
    receiveMaster(boost::make_shared<tolvek_network::RemovePlayer>(2));
    receiveMaster(boost::make_shared<tolvek_network::RemovePlayer>(7));
    EXPECT_EQ(3, disconnectSound->plays);
    EXPECT_EQ((Log{"Player Ann disconnected!", "Player Bo disconnected!"}), shown);
    EXPECT_EQ(Log{"1 silent"}, deaths->kills);
    EXPECT_EQ(MonsterController::COMPUTER, stateHandler->getMonsterController()->getKind());
}

// Client player 1 becomes host before either message arrives. Removing the old host, player 0,
// kills its survivor silently but leaves the monster with its remote controller. Only the host
// info that follows gives the monster to the computer. The two rows set here are both survivors,
// so none of them plays the BLIND monster type.
TEST_F(GameNetworkHandlerTest, ANewHostKillsTheOldHostsSurvivorAndGivesTheUnplayedMonsterToTheComputer)
{
    outbox->host = false;
    outbox->playerId = 1;
    setRow(0, tolvek::SURVIVOR_0, 0, "Host");
    setRow(1, tolvek::SURVIVOR_1, 1, "Me");
    players->monsterType = tolvek::BLIND;
    load();
    addSurvivor(tolvek::SURVIVOR_0, false);
    addSurvivor(tolvek::SURVIVOR_1, true);
    setMonster(tolvek::Monster::BLIND, MonsterController::REMOTE_PLAYER);
    // The game client has taken the host's role before it delivers either message.
    outbox->host = true;
    receiveMaster(boost::make_shared<tolvek_network::RemovePlayer>(0));
    EXPECT_EQ(Log{"0 silent"}, deaths->kills);
    EXPECT_EQ(MonsterController::REMOTE_PLAYER, stateHandler->getMonsterController()->getKind());
    receiveMaster(boost::make_shared<tolvek_network::HostInfo>());
    EXPECT_EQ(MonsterController::COMPUTER, stateHandler->getMonsterController()->getKind());
}

// This player is row 0, matching the outbox's player id of 0. Row 3 is another player who may play
// the monster. In every row that loads both, the loader's monster entry comes before the
// survivor's.
TEST_F(GameNetworkHandlerTest, AStageLoadCreatesThisPlayersCharacterAndTheMonster)
{
    struct Row
    {
        const char* name;
        bool host;
        CharacterType own;
        int slot;
        CharacterType monsterPlayer; // row 3's character
        CharacterType monsterType;
        Log calls;
    };
    // A client's monster is remote even when no row plays it. With no monster type named, nothing
    // is created, not even the survivor. A slot of -1, or one with no spawn point (40), loses only
    // the survivor, while playing the monster at a point that does not exist creates nothing.
    const Row rows[] = {
        {"own monster", false, tolvek::BLIND, 2, tolvek::NO_CHARACTER, tolvek::BLIND,
         {"local monster 5 at 2 factory Factory"}},
        {"survivor and the computer's monster", true, tolvek::SURVIVOR_0, 0, tolvek::NO_CHARACTER, tolvek::BLIND,
         {"computer monster 5 at 4 factory Factory", "local survivor 0 at 0"}},
        {"survivor and a player's monster", true, tolvek::SURVIVOR_2, 3, tolvek::BLIND, tolvek::BLIND,
         {"remote monster 5 at 4 factory Factory", "local survivor 2 at 3"}},
        {"a client's survivor", false, tolvek::SURVIVOR_1, 1, tolvek::NO_CHARACTER, tolvek::BLIND,
         {"remote monster 5 at 4 factory Factory", "local survivor 1 at 1"}},
        {"no monster named", true, tolvek::SURVIVOR_0, 0, tolvek::NO_CHARACTER, tolvek::NO_CHARACTER, {}},
        {"no spawn slot", true, tolvek::SURVIVOR_0, -1, tolvek::NO_CHARACTER, tolvek::BLIND,
         {"computer monster 5 at 4 factory Factory"}},
        {"missing spawn point", true, tolvek::SURVIVOR_0, 40, tolvek::NO_CHARACTER, tolvek::BLIND,
         {"computer monster 5 at 4 factory Factory"}},
        {"own monster at a missing spawn point", true, tolvek::BLIND, 40, tolvek::NO_CHARACTER, tolvek::BLIND, {}},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        outbox->host = row.host;
        setRow(0, row.own, row.slot);
        setRow(3, row.monsterPlayer, 3);
        players->monsterType = row.monsterType;
        loader->calls.clear();
        load();
        EXPECT_EQ(row.calls, loader->calls);
        // Whenever anything was loaded, the state handler holds the controller the loader made
        // last. Otherwise it holds none.
        EXPECT_EQ(row.calls.empty() ? nullptr : loader->getMonsterController(), stateHandler->getMonsterController());
        // Unloads before the next row loads again.
        networkHandler->onStageUnloaded();
    }
}

// Survivors are added in the order 3, 0, 1, then survivor 3 dies with a hold timer running and a
// stage state arrives. Clearing the log leaves only the unload's entries. These are the grab
// constraints first, then the monster's deactivation, then each survivor released with its body
// removed, in type order 0, 1, 3 rather than the order added. Afterwards there is no stage, no
// hold timer and no late join.
TEST_F(GameNetworkHandlerTest, UnloadRemovesTheConstraintsFirstThenTheMonsterAndEverySurvivor)
{
    load();
    auto dead = addSurvivor(tolvek::SURVIVOR_3, false);
    addSurvivor(tolvek::SURVIVOR_0, true);
    addSurvivor(tolvek::SURVIVOR_1, false);
    setMonster(tolvek::Monster::BLIND, MonsterController::COMPUTER);
    dead->getHuman()->die(true);
    networkHandler->onHumanDied(dead->getHuman());
    stateHandler->onHumanDied(dead->getHuman());
    receive(boost::make_shared<tolvek::StageState>());
    log.clear();
    networkHandler->onStageUnloaded();
    EXPECT_EQ((Log{"constraints", "monster out 1", "release 0 body", "release 1 body", "release 3 body"}), log);
    EXPECT_FALSE(stateHandler->getStage());
    EXPECT_TRUE(networkHandler->getHoldTimers().empty());
    EXPECT_FALSE(networkHandler->isLateJoin());
}

} // namespace
