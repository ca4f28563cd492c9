// A match that players join and leave while it runs, between three copies of
// the real program over the Steam stand-in: a player joins the running stage,
// takes a free character and escapes; another leaves mid-game, its survivor
// dies without anybody being credited with it, and it comes back from its
// title window and plays that survivor again; and a copy held still across the
// end of the host's end-game countdown follows the host into the next stage.

#include <algorithm>
#include <array>
#include <map>
#include <set>

#include "app/HeldProcess.h"
#include "app/MatchFixture.h"


namespace match_join_program_test
{

using namespace match_test;
using program_test::HeldProcess;

const std::string LATE_NAME = "third_player";
const int LATE_ROW = 2;
const double HOLD_SECONDS = 2;

class MatchJoinProgramTest : public MatchFixture
{
protected:
    MatchJoinProgramTest()
    {
        overSteam = true;
        fs::create_directories(steamFolder());
    }

    void joinTheRunningGame(Player& player, int row);
    void leaveThroughThePauseWindow(Player& player);

    // A player who joins the running game must choose (no cancelling) among
    // the survivors given and the random button; every monster is taken. A
    // disabled button is drawn darker than the random button, which a player
    // may always take; the pointer rests away from all of them.
    // A slow frame can still show a button lit under the pointer's old place:
    // the buttons are read once the window shows them as expected, or at the
    // wait's end.
    void expectChoices(Player& player, const std::array<bool, 4>& survivors)
    {
        player.display.moveTo(4, 4);
        std::vector<std::pair<std::string, bool>> enabled = {
            {"Monster0Button", false}, {"Monster1Button", false}, {"Monster2Button", false},
            {"Monster3Button", false}, {"CancelButton", false}};
        for (int code = 0; code < 4; ++code)
            enabled.emplace_back("Char" + std::to_string(code) + "Button", survivors[code]);
        const auto lit = [&](const std::string& name) {
            return player.faceBrightness(button(name)) > player.faceBrightness(button("RandomButton")) - 12;
        };
        waitFor(ANSWER_SECONDS, [&] {
            return std::all_of(enabled.begin(), enabled.end(),
                               [&](const std::pair<std::string, bool>& expected) { return lit(expected.first) == expected.second; });
        });
        for (const auto& expected : enabled)
            EXPECT_EQ(expected.second, lit(expected.first)) << expected.first << " of " << part(&player);
    }
    // The chosen survivor's button closes the window.
    void choose(Player& player, const std::string& name)
    {
        const std::vector<unsigned char> shown = player.pixels(button("CancelButton"));
        player.click(button(name));
        ASSERT_TRUE(waitFor(ANSWER_SECONDS, [&] { return player.pixels(button("CancelButton")) != shown; }))
            << player.console();
    }
    static Rectangle button(const std::string& name) { return at("_CharacterSelection.layout", name); }
    static Rectangle middleOfTheScreen() { return Rectangle{383, 192, 600, 384}; }

    // The message windows before the start and after the end sit in one place;
    // right of their centred text the window's face is one flat colour, which
    // the lit stage never is.
    static Rectangle messageFace()
    {
        const Rectangle message = at("StartGame.layout", "MessageTextbox");
        return Rectangle{message.left + message.width - 40, message.top + message.height - 16, 32, 12};
    }
    // The end-game window counts down: its text changes from one second to the
    // next. The pre-game window's text stays.
    bool messageChanges(Player& player)
    {
        const Rectangle message = at("StartGame.layout", "MessageTextbox");
        const std::vector<unsigned char> before = player.pixels(message);
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        return player.pixels(message) != before;
    }
    // The copies whose end-game window counts down, looked at together: a
    // look at each takes over a second.
    std::set<Player*> countingDown(const std::vector<Player*>& watched)
    {
        const Rectangle message = at("StartGame.layout", "MessageTextbox");
        std::map<Player*, std::vector<unsigned char>> before;
        for (Player* copy : watched)
            before[copy] = copy->pixels(message);
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        std::set<Player*> counting;
        for (Player* copy : watched)
            if (flat(copy->pixels(messageFace())) && !inLobby(*copy) && copy->pixels(message) != before[copy])
                counting.insert(copy);
        return counting;
    }
    // The stage is loaded and waits for the host's start.
    bool waitsInThePregame(Player& player)
    {
        return flat(player.pixels(messageFace())) && !inLobby(player) && !messageChanges(player) &&
               flat(player.pixels(messageFace())) && !inLobby(player);
    }
};


// From the title window through the session browser and the password window
// into a session whose stage already runs: the host hands over its stage, and
// once it is loaded the game makes the newcomer choose a character.
void MatchJoinProgramTest::joinTheRunningGame(Player& player, int row)
{
    ASSERT_NO_FATAL_FAILURE(joinFromTheTitle(player, row));
    const bool asked = waitFor(LOAD_SECONDS, [&] { return player.showsCharacterSelection("Char3Button"); });
    if (!asked)
        keepScreenshots(part(&player) + "-no-selection");
    ASSERT_TRUE(asked) << masterOutput() << player.console();
}

// Escape opens the pause window, whose back-to-title button leaves the game.
// Right of its buttons the window's face is one flat colour.
void MatchJoinProgramTest::leaveThroughThePauseWindow(Player& player)
{
    const Rectangle leave = at("Pause.layout", "BackToTitleButton");
    const Rectangle face{leave.left + leave.width + 4, leave.top - 144, 20, 268};
    ASSERT_TRUE(waitFor(ANSWER_SECONDS, [&] {
        if (!flat(player.pixels(face)))
            player.display.pressKey(XK_Escape);
        return waitFor(3, [&] { return flat(player.pixels(face)); });
    })) << player.console();
    player.keepScreenshot(picture() + "late-pause-" + part(&player) + ".png");
    // The window may take the first click while it still settles: the player
    // clicks until the title screen shows.
    const bool left = waitFor(LOAD_SECONDS, [&] {
        if (flat(player.pixels(face)))
            player.click(leave);
        return waitFor(5, [&] { return player.usable(at("Title.layout", "ExitButton")) && !flat(player.pixels(face)); });
    });
    if (!left)
        player.keepScreenshot(picture() + "late-not-left-" + part(&player) + ".png");
    ASSERT_TRUE(left) << player.console();
    player.keepScreenshot(picture() + "late-title-" + part(&player) + ".png");
}

// One game and the start of the next. The host's Phantom and the joiner's
// survivor play; a third player joins the running stage and takes a free
// survivor; the joiner leaves and joins again from the same copy, takes its
// old survivor again and walks ahead of the third into the exit. The game is
// in the life mode.
// The third copy is then held from before its end-game countdown runs
// out until the host has announced the next stage, and still loads it.
TEST_F(MatchJoinProgramTest, ALateJoinerEscapesALeaverComesBackAndAHeldCopyFollowsTheHost)
{
    ASSERT_NO_FATAL_FAILURE(hostSession());
    ASSERT_NO_FATAL_FAILURE(chooseTheTestStage());
    ASSERT_NO_FATAL_FAILURE(joinSession());
    // The life mode: a leaver's death costs no life, and the dead may be taken again.
    ASSERT_NO_FATAL_FAILURE(chooseLobbySetting("GameModeCombobox", XK_Down));
    ASSERT_NO_FATAL_FAILURE(chooseCharacter(*host, "Monster1Button", 0));
    ASSERT_NO_FATAL_FAILURE(chooseCharacter(*joiner, "Char0Button", 1));
    ASSERT_NO_FATAL_FAILURE(startTheGame("late"));

    // The late joiner must choose (no cancelling) among what is free: the
    // joiner's survivor and every monster are taken.
    others.push_back(startAndLogIn(LATE_NAME, "late"));
    Player& late = *others.back();
    ASSERT_NO_FATAL_FAILURE(joinTheRunningGame(late, LATE_ROW));
    late.keepScreenshot(picture() + "late-selection-player2.png");
    expectChoices(late, {false, true, true, true});
    ASSERT_NO_FATAL_FAILURE(choose(late, "Char2Button"));
    {
        // The host's players' list, now with the newcomer's survivor.
        HeldKey tab(host->display.name(), XK_Tab);
        std::this_thread::sleep_for(std::chrono::seconds(2));
        host->keepScreenshot(picture() + "late-joined-host-players.png");
    }
    keepScreenshots("late-chosen");

    // The joiner leaves while its survivor stands in the lane; the game goes
    // on, for the newcomer's survivor lives.
    ASSERT_NO_FATAL_FAILURE(leaveThroughThePauseWindow(*joiner));
    keepScreenshots("late-left");
    EXPECT_EQ(0, masterCount("ended:")) << masterOutput();

    // The leaver comes back to the running game from the same copy, through
    // its title window. In the life mode the dead may be taken again: it takes
    // its old survivor, whose body lies in the lane, and is placed at the spawn
    // point its row had, ahead of the newcomer.
    ASSERT_NO_FATAL_FAILURE(joinTheRunningGame(*joiner, 1));
    joiner->keepScreenshot(picture() + "rejoin-selection-joiner.png");
    expectChoices(*joiner, {true, true, false, true});
    ASSERT_NO_FATAL_FAILURE(choose(*joiner, "Char0Button"));
    keepScreenshots("rejoin-chosen");

    // The joiner is placed and drives that survivor: walking it up the lane
    // changes most of what its copy shows, where a spectator's view would stay.
    const std::vector<unsigned char> standing = joiner->pixels(middleOfTheScreen());
    const bool walked = waitFor(PLAY_SECONDS, [&] {
        HeldKey forward(joiner->display.name(), XK_w);
        return waitFor(1.0, [&] { return mostlyDiffer(standing, joiner->pixels(middleOfTheScreen())); });
    });
    joiner->keepScreenshot(picture() + "rejoin-walked-joiner.png");
    EXPECT_TRUE(walked) << joiner->console();
    EXPECT_EQ(0, masterCount("ended:")) << masterOutput();

    // The game waits for the survivor the joiner plays again: only with both
    // in the exit does it end.
    const bool escaped = waitFor(PLAY_SECONDS, [&] {
        HeldKey first(joiner->display.name(), XK_w);
        HeldKey second(late.display.name(), XK_w);
        return waitFor(1.0, [&] { return masterCount("ended: 1") > 0; });
    });
    if (!escaped)
        keepScreenshots("rejoin-not-out");
    ASSERT_EQ(1, masterCount("ended: 1")) << masterOutput() << host->console();
    EXPECT_EQ(0, masterCount("ended: 0")) << masterOutput();

    // The end-game windows of the host and of the copy to be held are watched
    // together; the returned joiner's following the host into the next stage
    // shows that its game ended too. The late copy is held as soon as its
    // countdown is seen running, before it has run out, and runs on only once
    // the host, back in its lobby, has started the next stage.
    std::set<Player*> counted;
    const bool lateCounts = waitFor(ANSWER_SECONDS, [&] {
        for (Player* copy : countingDown({host.get(), &late}))
            counted.insert(copy);
        return counted.count(&late) > 0;
    });
    ASSERT_TRUE(lateCounts) << late.console();
    const int stagesAnnounced = masterCount("Game session 1 plays " + PLAY_STAGE);
    {
        HeldProcess held(late.run->id());
        const auto heldSince = std::chrono::steady_clock::now();
        // What the held copy last drew: still the end-game window.
        EXPECT_TRUE(flat(late.pixels(messageFace())) && !inLobby(late));
        EXPECT_TRUE(counted.count(host.get()) ||
                    waitFor(ANSWER_SECONDS, [&] { return countingDown({host.get()}).count(host.get()) > 0; }))
            << host->console();
        host->keepScreenshot(picture() + "late-end-host.png");
        const bool hostInLobby = waitFor(ANSWER_SECONDS, [&] { return inLobby(*host); });
        host->keepScreenshot(picture() + "late-lobby-host.png");
        ASSERT_TRUE(hostInLobby) << host->console();
        // The lobby may take the first click while it still settles: the host
        // clicks until the master hears of the next stage.
        const bool started = waitFor(ANSWER_SECONDS, [&] {
            if (inLobby(*host))
                host->click(at("Lobby.layout", "StartGameButton"));
            return waitFor(5, [&] { return masterCount("Game session 1 plays " + PLAY_STAGE) > stagesAnnounced; });
        });
        if (!started)
            host->keepScreenshot(picture() + "late-not-started-host.png");
        ASSERT_TRUE(started) << masterOutput() << host->console();
        // The stage's name goes to the master just before the stage itself to the players.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        std::this_thread::sleep_until(heldSince + std::chrono::duration<double>(HOLD_SECONDS));
    }
    for (Player* copy : copies())
    {
        const bool loaded = waitFor(LOAD_SECONDS, [&] { return waitsInThePregame(*copy); });
        if (!loaded)
            copy->keepScreenshot(picture() + "next-not-loaded-" + part(copy) + ".png");
        EXPECT_TRUE(loaded) << copy->console();
    }
    keepScreenshots("next-pregame");
    // Every copy's game has ended by now, and what it stored with it.
    // Only the escape counted: the newcomer won, and the host's monster was
    // credited with no kill for the leaver's survivor.
    EXPECT_EQ(1, storedInt(LATE_NAME, "games_won"));
    EXPECT_EQ(0, storedInt(HOST_NAME, "survivors_killed"));
    EXPECT_EQ(0, storedInt(HOST_NAME, "characters_killed"));
    EXPECT_EQ(0, storedInt(HOST_NAME, "games_won"));
    for (Player* copy : copies())
        EXPECT_TRUE(copy->run->isRunning()) << copy->console();
    // And so are the two copies in a game.
    for (Player* copy : copies())
        expectCleanExit(*copy);
}

} // namespace match_join_program_test
