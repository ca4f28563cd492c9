// Whole matches between two copies of the real program on the test stage,
// one after another in one set of processes: the lobby, the selection, the
// stage, play by held keys, the end-game screen and the lobby again.

#include "app/MatchFixture.h"

using namespace match_test;

namespace
{

class MatchProgramTest : public MatchFixture
{
protected:
    void playAKillThenAnEscape();
};

} // namespace

// Two games in a row on the test stage. First the joiner's Blind walks up to
// the host's survivor beside it and kills it; then the roles turn, and the
// joiner's survivor walks straight ahead into the exit and escapes.
void MatchProgramTest::playAKillThenAnEscape()
{
    ASSERT_NO_FATAL_FAILURE(hostSession());
    ASSERT_NO_FATAL_FAILURE(chooseTheTestStage());
    ASSERT_NO_FATAL_FAILURE(joinSession());

    ASSERT_NO_FATAL_FAILURE(chooseCharacter(*host, "Char0Button", 0));
    ASSERT_NO_FATAL_FAILURE(chooseCharacter(*joiner, "Monster1Button", 1));
    host->keepScreenshot(picture() + "kill-host-lobby-chosen.png");
    ASSERT_NO_FATAL_FAILURE(startTheGame("kill"));
    const int killsBefore = masterCount("ended: 0");
    walkUntil(*joiner, "kill", true, [&] { return masterCount("ended: 0") > killsBefore; });
    ASSERT_NO_FATAL_FAILURE(finishTheGame("kill", 0, killsBefore));
    if (overSteam)
    {
        // The killer's copy counts the kill and its win once; the victim's
        // copy counts nothing. The test stage has no achievement of its own,
        // so each win on it counts as a stage won.
        EXPECT_EQ(1, storedInt(JOINER_NAME, "survivors_killed"));
        EXPECT_EQ(1, storedInt(JOINER_NAME, "characters_killed"));
        EXPECT_EQ(1, storedInt(JOINER_NAME, "games_won"));
        EXPECT_EQ(1, storedInt(JOINER_NAME, "stages_won"));
        EXPECT_EQ(0u, storedStats(JOINER_NAME).count("achievement " + PLAY_STAGE));
        EXPECT_EQ(0, storedInt(HOST_NAME, "games_won"));
        EXPECT_EQ(0, storedInt(HOST_NAME, "survivors_killed"));
    }

    ASSERT_NO_FATAL_FAILURE(chooseCharacter(*joiner, "Char1Button", 1));
    ASSERT_NO_FATAL_FAILURE(chooseCharacter(*host, "Monster1Button", 0));
    ASSERT_NO_FATAL_FAILURE(startTheGame("escape"));
    const int escapesBefore = masterCount("ended: 1");
    walkUntil(*joiner, "escape", false, [&] { return masterCount("ended: 1") > escapesBefore; });
    ASSERT_NO_FATAL_FAILURE(finishTheGame("escape", 1, escapesBefore));
    if (overSteam)
    {
        // The survivor's copy counts its win once; the kills stay as they were.
        EXPECT_EQ(2, storedInt(JOINER_NAME, "games_won"));
        EXPECT_EQ(2, storedInt(JOINER_NAME, "stages_won"));
        EXPECT_EQ(1, storedInt(JOINER_NAME, "survivors_killed"));
        EXPECT_EQ(0, storedInt(HOST_NAME, "games_won"));
        EXPECT_EQ(0, storedInt(HOST_NAME, "survivors_killed"));
    }
    else
        EXPECT_EQ(0, statsFiles());
}

TEST_F(MatchProgramTest, AKillThenAnEscapeOverPlainUdp)
{
    playAKillThenAnEscape();
}

class MatchOverSteamTest : public MatchProgramTest
{
protected:
    MatchOverSteamTest()
    {
        overSteam = true;
        fs::create_directories(steamFolder());
    }
};

// The same with the copies reaching each other only through the Steam
// stand-in, whose stored statistics tell who was awarded what.
TEST_F(MatchOverSteamTest, AKillThenAnEscapeWithTheirAwards)
{
    playAKillThenAnEscape();
}
