// The registry of the stage's characters: registration views, deaths,
// snapshots, moved objects and the bodies rebuilt for a late joiner.

#include <gtest/gtest.h>

#include "engine/world/old_entities/Object.h"
#include "game/match/GameStateFixture.h"
#include "game/protocol/DeadCharacters.h"

namespace
{

using game_state_test::GameStateFixture;
using tolvek::CharacterType;

// Adds to the shared fixture only a maker of movable objects; the stage, the handlers and the
// fakes whose logs the tests read all come from GameStateFixture.
class GameStateHandlerTest : public GameStateFixture
{
protected:
    // An object with a mass, as those that move are.
    boost::shared_ptr<old_entities::Object> movable() const
    {
        // The test that uses it makes the crate before loadStage, so its later moves show when
        // move tracking starts and when reset stops it.
        return entities->createObject("crate", core::Core::DEFAULT, nullptr);
    }
};

TEST_F(GameStateHandlerTest, TellsWhichSurvivorsTookPartAndWhichDied)
{
    loadStage();
    addSurvivor(tolvek::SURVIVOR_0, false);
    auto dying = addSurvivor(tolvek::SURVIVOR_2, false);
    // The death is applied to the human, then reported to the character handler before the state
    // handler, the same order the reset test uses.
    dying->getHuman()->die(true);
    characterHandler->onHumanDied(dying->getHuman());
    stateHandler->onHumanDied(dying->getHuman());

    struct Row
    {
        CharacterType type;
        bool inGame;
        bool dead;
    };
    // SURVIVOR_1 is never added, so it reads as neither in game nor dead; SURVIVOR_2 died after
    // registering and still counts as in game as well as dead.
    for (const Row& row : {Row{tolvek::SURVIVOR_0, true, false}, Row{tolvek::SURVIVOR_1, false, false},
                           Row{tolvek::SURVIVOR_2, true, true}})
    {
        // Names the failing row's type in gtest's output, since every row shares one set of
        // expectations.
        SCOPED_TRACE(row.type);
        EXPECT_EQ(row.inGame, stateHandler->isCharacterInGame(row.type));
        EXPECT_EQ(row.dead, stateHandler->isCharacterDead(row.type));
    }
}

TEST_F(GameStateHandlerTest, ARemoteSurvivorsDeathKeepsItsControllerOnceAndTheLocalOneStays)
{
    loadStage();
    auto remote = addSurvivor(tolvek::SURVIVOR_1, false);
    auto local = addSurvivor(tolvek::SURVIVOR_0, true);
    // The same death reported twice must not put the remote controller in the dead list twice.
    stateHandler->onHumanDied(remote->getHuman());
    stateHandler->onHumanDied(remote->getHuman());
    // The local survivor's death adds no dead controller, yet getLocalCharacter still returns it;
    // both survivors leave the list of human controllers.
    stateHandler->onHumanDied(local->getHuman());
    EXPECT_TRUE(stateHandler->getHumanControllers().empty());
    ASSERT_EQ(1u, stateHandler->getDeadControllers().size());
    EXPECT_EQ(remote, stateHandler->getDeadControllers().front());
    EXPECT_EQ(local, stateHandler->getLocalCharacter());
}

TEST_F(GameStateHandlerTest, KillingALeaverIsSilentAndOnlyForARegisteredSurvivor)
{
    loadStage();
    addSurvivor(tolvek::SURVIVOR_3, false);
    // killHuman returns true only for a registered survivor; the deaths log shows the one kill
    // went through as silent and the refused one logged nothing.
    EXPECT_TRUE(stateHandler->killHuman(tolvek::SURVIVOR_3));
    EXPECT_FALSE(stateHandler->killHuman(tolvek::SURVIVOR_1));
    EXPECT_EQ(game_state_test::Log{"3 silent"}, deaths->kills);
}

TEST_F(GameStateHandlerTest, WhatTheLocalPlayerSeesOfANewSurvivorDependsOnTheMonster)
{
    struct Row
    {
        int monsterKind;
        int controllerKind;
        bool ghost;
        bool hidden;
    };
    // Reading the rows: a blind monster hides new survivors only when the local player drives it;
    // a spectrum driven by the local player hides them only while the views report a ghost; a
    // ghost driven by a remote player hides nobody.
    const Row rows[] = {
        {tolvek::Monster::BLIND, tolvek::MonsterController::LOCAL_PLAYER, false, true},
        {tolvek::Monster::BLIND, tolvek::MonsterController::COMPUTER, false, false},
        {tolvek::Monster::SPECTRUM, tolvek::MonsterController::LOCAL_PLAYER, false, false},
        {tolvek::Monster::SPECTRUM, tolvek::MonsterController::LOCAL_PLAYER, true, true},
        {tolvek::Monster::SPECTRUM, tolvek::MonsterController::REMOTE_PLAYER, true, false},
    };
    loadStage();
    for (const Row& row : rows)
    {
        SCOPED_TRACE(std::to_string(row.monsterKind) + " driven by " + std::to_string(row.controllerKind));
        // Set before the monster and the survivor are added, so whichever of them reads the flag
        // sees this row's value.
        views->ghost = row.ghost;
        setMonster(row.monsterKind, row.controllerKind);
        // The same survivor type is added in every row; the check reads only the actor returned
        // this time.
        auto survivor = addSurvivor(tolvek::SURVIVOR_1, false);
        EXPECT_EQ(!row.hidden, survivor->getHuman()->getActor()->isVisible());
    }
}

TEST_F(GameStateHandlerTest, AGhostHidesItselfFromTheLocalSurvivor)
{
    loadStage();
    views->ghost = true;
    // The spectrum is remote and reads as a ghost; adding a local survivor is what hides the
    // monster's own actor.
    auto spectrum = setMonster(tolvek::Monster::SPECTRUM, tolvek::MonsterController::REMOTE_PLAYER);
    addSurvivor(tolvek::SURVIVOR_0, true);
    EXPECT_FALSE(spectrum->getMonster()->getActor()->isVisible());
}

TEST_F(GameStateHandlerTest, TheSpectrumPlayersFormShowsOrHidesTheSurvivorsUntilAnotherMonsterComes)
{
    loadStage();
    setMonster(tolvek::Monster::SPECTRUM, tolvek::MonsterController::LOCAL_PLAYER);
    const auto survivor = addSurvivor(tolvek::SURVIVOR_1, false)->getHuman()->getActor();
    views->forms(true);
    EXPECT_FALSE(survivor->isVisible());
    views->forms(false);
    EXPECT_TRUE(survivor->isVisible());

    // Once a computer-driven blind monster replaces the spectrum, the same forms(true) call no
    // longer hides the survivor.
    setMonster(tolvek::Monster::BLIND, tolvek::MonsterController::COMPUTER);
    views->forms(true);
    EXPECT_TRUE(survivor->isVisible());
}

TEST_F(GameStateHandlerTest, TheStatueHearsOfEverySurvivorOnce)
{
    loadStage();
    for (CharacterType type : {tolvek::SURVIVOR_0, tolvek::SURVIVOR_1, tolvek::SURVIVOR_2})
        addSurvivor(type, false);
    setMonster(tolvek::Monster::STATUE, tolvek::MonsterController::COMPUTER);
    // The three survivors added before the statue are told to it when it arrives, in type order 0,
    // 1, 2.
    EXPECT_EQ((std::vector<int>{0, 1, 2}), views->told);
    addSurvivor(tolvek::SURVIVOR_3, false);
    // A survivor added after the statue is told at once, and the earlier three are not told again.
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3}), views->told);
}

TEST_F(GameStateHandlerTest, SnapshotsListTheSurvivorsByTypeAndEachMovedObjectOnceWithItsLatestPose)
{
    loadStage();
    // Added out of order as 3, 1, 0, 2; the snapshot below must list them as 0, 1, 2, 3.
    for (CharacterType type : {tolvek::SURVIVOR_3, tolvek::SURVIVOR_1, tolvek::SURVIVOR_0, tolvek::SURVIVOR_2})
        addSurvivor(type, false);
    const boost::shared_ptr<old_entities::Object> wall = stage->getObjects().front();
    stateHandler->onObjectMoved(wall->getId(), algebra::Vector3d(1, 0, 0), algebra::Quaternion::IDENTITY);
    stateHandler->onObjectMoved(wall->getId(), algebra::Vector3d(2, 0, 0), algebra::Quaternion::IDENTITY);
    // Id 99999 matches no object on the stage; the single entry below shows such a move is left
    // out.
    stateHandler->onObjectMoved(99999, algebra::Vector3d(2, 0, 0), algebra::Quaternion::IDENTITY);

    const tolvek::GameStateHandler::GameStates first = stateHandler->buildGameStates();
    std::vector<int> types;
    for (const auto& human : first.characters->humans)
        types.push_back(human->type);
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3}), types);
    // Two moves of the wall collapse into one entry holding the later x of 2.
    ASSERT_EQ(1u, first.objects->objects.size());
    EXPECT_EQ(wall->getId(), first.objects->objects.front()->id);
    EXPECT_FLOAT_EQ(2, first.objects->objects.front()->position.x);
    // Unmoved, its pose goes out again for a few ticks, then no more.
    for (int tick = 0; tick < tolvek::MovedObjects::REPEATS; ++tick)
        EXPECT_EQ(1u, stateHandler->buildGameStates().objects->objects.size());
    // From x = 2, a shift of 0.0002 does not count as a move, so once the repeats are spent the
    // next snapshot carries no objects.
    stateHandler->onObjectMoved(wall->getId(), algebra::Vector3d(2.0002f, 0, 0), algebra::Quaternion::IDENTITY);
    EXPECT_TRUE(stateHandler->buildGameStates().objects->objects.empty());
}

TEST_F(GameStateHandlerTest, ObjectsReportTheirMovesOnlyWhileTheStageIsHeld)
{
    const boost::shared_ptr<old_entities::Object> object = movable();
    ASSERT_TRUE(object);
    loadStage();
    // With the stage held, setting the position alone reports the move, without any onObjectMoved
    // call from the test.
    object->setPosition(object->getPosition() + algebra::Vector3d(0, 1, 0));
    EXPECT_EQ(1u, stateHandler->buildGameStates().objects->objects.size());
    stateHandler->reset();
    object->setPosition(object->getPosition() + algebra::Vector3d(0, 1, 0));
    EXPECT_TRUE(stateHandler->buildGameStates().objects->objects.empty());
}

TEST_F(GameStateHandlerTest, BodiesForAJoinerComeBackWithTheirItemsInOrder)
{
    auto message = boost::make_shared<tolvek::DeadCharacters>();
    for (int index = 0; index < 2; ++index)
    {
        auto body = boost::make_shared<tolvek::DeadHumanData>();
        // Index 0 gives a body of type 0 with FIRST_BODY_ID and items 7 3 12; index 1 gives type 2
        // with FIRST_BODY_ID + 1 and items 6 3 12.
        body->type = static_cast<CharacterType>(index * 2);
        body->bodyId = tolvek::CharacterHandler::FIRST_BODY_ID + index;
        body->items->owner = body->type;
        body->items->items = {7 - index, 3, 12};
        message->bodies.push_back(body);
    }
    // With no stage loaded the message rebuilds nothing; the same message is received again once
    // the stage exists.
    receive(message);
    EXPECT_TRUE(loader->calls.empty()) << "no stage, nothing rebuilt";

    loadStage();
    receive(message);
    // Bodies are rebuilt in message order under the ids they carry, logged as 50 and 51, and each
    // gets its own items in their order.
    EXPECT_EQ((game_state_test::Log{"body 0 as 50", "body 2 as 51"}), loader->calls);
    EXPECT_EQ((game_state_test::Log{"50: 7 3 12", "51: 6 3 12"}), bodyItems->added);
    // Each rebuilt body adds a dead controller and marks its type dead.
    EXPECT_EQ(2u, stateHandler->getDeadControllers().size());
    EXPECT_TRUE(stateHandler->isCharacterDead(tolvek::SURVIVOR_2));
}

TEST_F(GameStateHandlerTest, ResetForgetsTheStageAndEveryCharacter)
{
    loadStage();
    addSurvivor(tolvek::SURVIVOR_0, true);
    auto remote = addSurvivor(tolvek::SURVIVOR_1, false);
    setMonster(tolvek::Monster::BLIND, tolvek::MonsterController::COMPUTER);
    remote->getHuman()->die(true);
    characterHandler->onHumanDied(remote->getHuman());
    stateHandler->onHumanDied(remote->getHuman());
    // reset also empties the character handler's dead humans, not only the state handler's own
    // lists.
    stateHandler->reset();
    EXPECT_FALSE(stateHandler->getStage());
    EXPECT_FALSE(stateHandler->getLocalCharacter());
    EXPECT_FALSE(stateHandler->getMonsterController());
    EXPECT_TRUE(stateHandler->getHumanControllers().empty());
    EXPECT_TRUE(stateHandler->getDeadControllers().empty());
    EXPECT_TRUE(characterHandler->getDeadHumans().empty());
}

} // namespace

namespace
{

class RespawnTest : public GameStateFixture
{
};

TEST_F(RespawnTest, OnlyTheLocalSurvivorComesBackAtItsSpawnPointAndItsOldBodyStays)
{
    outbox->playerId = 1;
    // Player 1 is this copy's player, and its row places it as SURVIVOR_2 at spawn point 3, which
    // the loader log below echoes.
    setRow(1, tolvek::SURVIVOR_2, 3);
    loadStage();
    auto remote = addSurvivor(tolvek::SURVIVOR_1, false);
    auto local = addSurvivor(tolvek::SURVIVOR_2, true);
    // Respawning a survivor that is not local loads nothing and releases nothing.
    stateHandler->onRespawn(remote->getHuman());
    EXPECT_TRUE(loader->calls.empty());
    EXPECT_TRUE(log.empty());

    stateHandler->onRespawn(local->getHuman());
    EXPECT_EQ(game_state_test::Log{"local survivor 2 at 3"}, loader->calls);
    EXPECT_EQ(game_state_test::Log{"release 2 keep"}, log);
    ASSERT_EQ(1u, stateHandler->getDeadControllers().size());
    EXPECT_EQ(local->getHuman(), stateHandler->getDeadControllers().front()->getHuman());
    // The old body stays as a dead controller of kind REMOTE_PLAYER wrapping the same human as
    // before.
    EXPECT_EQ(tolvek::HumanController::REMOTE_PLAYER, stateHandler->getDeadControllers().front()->getKind());
}

} // namespace
