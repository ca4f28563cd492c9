// The normal and the life mode counting deaths, the respawn countdown, and
// the end of a game told to the master and the players once per stage.

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "game/protocol/EndGame.h"
#include "game/protocol/GameEnded.h"
#include "rules/RulesFixture.h"

namespace
{

// One 60 Hz frame in seconds.
const float TICK = 1.0f / 60;

class GameModesTest : public rules_test::RulesFixture
{
protected:
    void SetUp() override
    {
        RulesFixture::SetUp();
        // Each respawn the life mode reports is recorded in order, so tests can check who came
        // back and how often.
        lifeMode()->connectRespawn([this](boost::shared_ptr<tolvek::Human> human) { respawned.push_back(human); });
    }

    // What the master was told at each end: 0 the monster won, 1 any other end.
    std::vector<int> masterResults() const
    {
        std::vector<int> results;
        // Only packets labelled GameEnded are decoded; one that fails to build fails the test
        // through the EXPECT but still adds an entry.
        for (const auto& packet : master->withLabel(tolvek_network::GameEnded::LABEL))
        {
            auto told = boost::make_shared<tolvek_network::GameEnded>();
            EXPECT_TRUE(packet->buildInto(told));
            results.push_back(told->result);
        }
        return results;
    }

    // Runs the countdown for that many seconds in 60 Hz ticks.
    void run(float seconds)
    {
        // Floating-point accumulation may add one extra tick, so run(0.2f) takes 12 or 13 ticks;
        // the tests leave margin around their thresholds for this.
        for (float done = 0; done < seconds; done += TICK)
            lifeMode()->handle(TICK);
    }

    // The life mode's lines among the log's.
    std::vector<std::string> livesMessages() const
    {
        std::vector<std::string> found;
        // Matches the life mode's suffix so the death messages are left out.
        for (const std::string& text : messages)
            if (text.find(" lives left!") != std::string::npos)
                found.push_back(text);
        return found;
    }

    std::vector<boost::shared_ptr<tolvek::Human>> respawned;
};

TEST_F(GameModesTest, ThreeLivesCountDownAndTheThirdDeathEndsTheGameOnce)
{
    hostSession();
    settings->gameMode = tolvek::LIFE_MODE;
    settings->lives = 3;
    loadStage();
    EXPECT_EQ(3, players->livesLeft);
    // Four survivors but only three deaths, so the end below comes from the spent pool, not from
    // everyone dying.
    for (auto type : {tolvek::SURVIVOR_0, tolvek::SURVIVOR_1, tolvek::SURVIVOR_2, tolvek::SURVIVOR_3})
        addSurvivor(type, -1);

    death->kill(tolvek::SURVIVOR_0, false);
    death->kill(tolvek::SURVIVOR_1, false);
    // Each of the first two deaths takes one life: 3 to 2 to 1.
    EXPECT_EQ((std::vector<std::string>{"2 lives left!", "1 lives left!"}), livesMessages());
    EXPECT_FALSE(endGame->hasEnded());

    death->kill(tolvek::SURVIVOR_2, false);
    // The third death prints no new count but ends the game: livesLeft 0, the Posgame state, one
    // monster-win report to the master and a cleared stage name.
    EXPECT_EQ(2u, livesMessages().size());
    EXPECT_EQ(0, players->livesLeft);
    EXPECT_EQ("Posgame", engine->getCurrentStateName());
    EXPECT_EQ(std::vector<int>{tolvek_network::MONSTER_KILLED_EVERYONE}, masterResults());
    const auto told = awaitAtOther<tolvek::EndGame>();
    ASSERT_TRUE(told);
    EXPECT_EQ(tolvek::MONSTER_WON, told->result);
    EXPECT_TRUE(stageHandler->getInfo().stageName.empty());

    // A death past the end drains the pool below zero but ends nothing again;
    // the players' list stays at 0.
    death->kill(tolvek::SURVIVOR_3, false);
    // The pool is 3 - 4 = -1 here.
    EXPECT_EQ(-1, lifeMode()->getLives());
    EXPECT_EQ(0, players->livesLeft);
    EXPECT_EQ(1u, masterResults().size());
}

TEST_F(GameModesTest, ANegativePoolIsRefusedAndTheOldOneKept)
{
    // No session or stage is needed to set the pool directly.
    lifeMode()->setLives(2);
    try
    {
        lifeMode()->setLives(-1);
        FAIL() << "no exception";
    }
    catch (const std::runtime_error& error)
    {
        EXPECT_STREQ("Trying to set a negative number of lives.", error.what());
    }
    // Both the mode and the players' list still hold 2 after the refused call.
    EXPECT_EQ(2, lifeMode()->getLives());
    EXPECT_EQ(2, players->livesLeft);
}

TEST_F(GameModesTest, OnlyTheDeadPlayersCopyCountsDownToItsRespawn)
{
    // This copy is player 2, so SURVIVOR_2 is its own and SURVIVOR_1 belongs to the other player.
    joinSession(2);
    settings->gameMode = tolvek::LIFE_MODE;
    settings->lives = 4;
    loadStage();
    auto mine = addSurvivor(tolvek::SURVIVOR_2, 2);
    addSurvivor(tolvek::SURVIVOR_1, OTHER_PLAYER);

    death->kill(tolvek::SURVIVOR_1, false);
    // The other player's death starts no countdown on this copy.
    EXPECT_EQ(tolvek::LifeMode::NO_COUNTDOWN, lifeMode()->getRespawnCountdown());

    death->kill(tolvek::SURVIVOR_2, false);
    // Four lives fall to 3 and then 2; the other's death and this copy's death get different
    // wording.
    EXPECT_EQ((std::vector<std::string>{"Player Bob died!", "3 lives left!", "You died!", "2 lives left!"}),
              messages);
    // Together these place the respawn between 4.9 and about 5.1 seconds after the death.
    run(4.9f);
    EXPECT_TRUE(respawned.empty());
    run(0.2f);
    ASSERT_EQ(1u, respawned.size());
    EXPECT_EQ(mine, respawned.front());
    // Six more seconds bring no second respawn, so the countdown fires once per death.
    run(6);
    EXPECT_EQ(1u, respawned.size());
}

TEST_F(GameModesTest, AnUnloadStopsTheCountdown)
{
    hostSession();
    settings->gameMode = tolvek::LIFE_MODE;
    settings->lives = 2;
    loadStage();
    addSurvivor(tolvek::SURVIVOR_0, 0);
    addSurvivor(tolvek::SURVIVOR_1, OTHER_PLAYER);
    death->kill(tolvek::SURVIVOR_0, false);
    run(2);
    // Unloading two seconds in cancels the countdown, so six further seconds bring nothing.
    unloadStage();
    run(6);
    EXPECT_TRUE(respawned.empty());
    EXPECT_EQ(tolvek::LifeMode::NO_COUNTDOWN, lifeMode()->getRespawnCountdown());
}

TEST_F(GameModesTest, InTheNormalModeOnlyTheHostEndsWhenTheLastSurvivorDies)
{
    // Both roles in one fixture: the session is left and deadSurvivors cleared at the end of each
    // pass so the second pass starts clean.
    for (bool hosting : {true, false})
    {
        if (hosting)
            hostSession();
        else
            joinSession(2);
        loadStage();
        addSurvivor(tolvek::SURVIVOR_0, -1);
        addSurvivor(tolvek::SURVIVOR_3, -1);
        death->kill(tolvek::SURVIVOR_0, false);
        EXPECT_FALSE(endGame->hasEnded());
        death->kill(tolvek::SURVIVOR_3, false);
        // Only the host ends the game, but both copies record the two dead survivors in order.
        EXPECT_EQ(hosting, endGame->hasEnded()) << hosting;
        EXPECT_EQ((std::vector<tolvek::CharacterType>{tolvek::SURVIVOR_0, tolvek::SURVIVOR_3}),
                  players->deadSurvivors);
        players->deadSurvivors.clear();
        client->leaveSession();
    }
    // The client pass adds nothing, so the master hears only of the host's end.
    EXPECT_EQ(std::vector<int>{tolvek_network::MONSTER_KILLED_EVERYONE}, masterResults());
}

TEST_F(GameModesTest, TheLobbysModeAtEachDeathDecides)
{
    hostSession();
    loadStage();
    // The pool is set to 5 while the lobby is still in the normal mode.
    lifeMode()->setLives(5);
    addSurvivor(tolvek::SURVIVOR_0, -1);
    addSurvivor(tolvek::SURVIVOR_1, -1);
    addSurvivor(tolvek::SURVIVOR_2, -1);
    death->kill(tolvek::SURVIVOR_0, false);
    // The mode changes between deaths: SURVIVOR_0 died under the normal mode and is listed as dead
    // without costing a life; SURVIVOR_1 dies in the life mode, costs one life (5 to 4) and is not
    // added to the list.
    settings->gameMode = tolvek::LIFE_MODE;
    death->kill(tolvek::SURVIVOR_1, false);
    EXPECT_EQ(4, lifeMode()->getLives());
    EXPECT_EQ(std::vector<tolvek::CharacterType>{tolvek::SURVIVOR_0}, players->deadSurvivors);
}

// The master hears 0 only for the monster's win; every copy goes to "Posgame".
TEST_F(GameModesTest, EachResultIsToldOnceAStage)
{
    const int results[] = {tolvek::GAME_CANCELED, tolvek::MONSTER_WON, tolvek::SURVIVORS_ESCAPED};
    hostSession();
    // Each stage ends once with its own result; the second endGame in the same stage is ignored.
    for (int result : results)
    {
        loadStage();
        endGame->endGame(result);
        endGame->endGame(tolvek::MONSTER_WON);
        EXPECT_EQ("Posgame", engine->getCurrentStateName());
    }
    // Cancel and escape reach the master as 1, the monster's win as 0.
    EXPECT_EQ((std::vector<int>{1, 0, 1}), masterResults());
    // Waiting for three EndGame messages, then counting exactly three, shows the repeated calls
    // sent nothing.
    awaitAtOther<tolvek::EndGame>(3);
    EXPECT_EQ(3u, countAtOther(tolvek::EndGame::LABEL));
}

TEST_F(GameModesTest, AClientEndsOnTheHostsMessageAndTellsNobody)
{
    joinSession(2);
    loadStage();
    // The host's EndGame alone ends this client's game and leaves the stage.
    receive(boost::make_shared<tolvek::EndGame>(tolvek::SURVIVORS_ESCAPED), *endGame);
    EXPECT_TRUE(endGame->hasEnded());
    EXPECT_EQ("Posgame", engine->getCurrentStateName());
    EXPECT_TRUE(stageHandler->getInfo().stageName.empty());
    // A client never reports to the master.
    EXPECT_TRUE(masterResults().empty());
}

} // namespace

namespace
{

TEST(MonsterNameTest, OnlyTheFourMonsterKindsHaveNames)
{
    // Ids 4 to 7 have names; the neighbours 2, 8 and 9 and the value -1 give an empty string.
    const std::pair<int, const char*> cases[] = {{4, "Lurker"}, {5, "Phantom"}, {6, "Mary"}, {7, "Fallen"},
                                                 {2, ""},       {8, ""},        {9, ""},     {-1, ""}};
    for (const auto& one : cases)
        EXPECT_EQ(one.second, tolvek::getMonsterName(one.first)) << one.first;
}

} // namespace
