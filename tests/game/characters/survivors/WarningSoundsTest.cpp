/*
 * Checks which warning and touch sounds LocalPlayerHumanEffects plays for hand-made MonsterSight
 * values passed to applySight. SetUp installs nine counting FakeSounds and replaces the random
 * draw with the fixture's touchDraw. walk feeds one sight per listed distance, so the sequence of
 * distances decides start-and-keep cases. playing reports the six distance warnings that are
 * sounding, in a fixed order. The effects object is built with null services.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "characters/InsanityDoubles.h"
#include "game/characters/monsters/Monster.h"
#include "game/characters/survivors/LocalPlayerHumanEffects.h"
#include "harness/FakeSound.h"

using harness::FakeSound;
using Sight = tolvek::LocalPlayerHumanEffects::MonsterSight;

namespace warning_sounds_test
{


class WarningSoundsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        tolvek::WarningSounds sounds;
        sounds.around = around;
        sounds.close = close;
        sounds.closer = closer;
        sounds.blindClose = blindClose;
        sounds.berserkerHunting = hunting;
        sounds.berserkerClose = berserkerClose;
        sounds.touch = {heart, breath1, breath2};
        effects.setWarningSounds(sounds);
        // The range arguments are ignored, so a test chooses the touch sound directly: the draw
        // indexes {heart, breath1, breath2}.
        effects.setRandom([this](int, int) { return touchDraw; });
    }

    // The monster at these distances in turn; the playing sounds at the end.
    std::string walk(int kind, const std::vector<float>& distances, bool seen = false, int mode = 0)
    {
        // One applySight per distance, so a warning started at one distance can be checked for
        // being kept or stopped at the next.
        for (float d : distances)
        {
            Sight sight;
            sight.kind = kind;
            sight.distance = d;
            sight.seen = seen;
            sight.statueMode = mode;
            effects.applySight(sight);
        }
        return playing();
    }

    std::string playing() const
    {
        std::string names;
        // Names go out in a fixed order, each with a trailing space. The touch sounds are left out
        // and are checked by their play counts instead.
        const std::pair<const char*, boost::shared_ptr<FakeSound>> all[] = {
            {"around ", around},     {"close ", close},         {"closer ", closer},
            {"blind ", blindClose},  {"hunting ", hunting},     {"berserker ", berserkerClose}};
        for (const auto& entry : all)
            if (entry.second->playing)
                names += entry.first;
        return names;
    }

    boost::shared_ptr<FakeSound> around = boost::make_shared<FakeSound>(), close = boost::make_shared<FakeSound>(),
                                 closer = boost::make_shared<FakeSound>(), blindClose = boost::make_shared<FakeSound>(),
                                 hunting = boost::make_shared<FakeSound>(),
                                 berserkerClose = boost::make_shared<FakeSound>(),
                                 heart = boost::make_shared<FakeSound>(), breath1 = boost::make_shared<FakeSound>(),
                                 breath2 = boost::make_shared<FakeSound>();
    // Null services: the sound tests feed sights by hand and need neither compositors nor
    // post-processing.
    tolvek::LocalPlayerHumanEffects effects{nullptr, nullptr, nullptr};
    int touchDraw = 0;
};

struct WalkCase
{
    const char* what;
    int kind;
    std::vector<float> distances;
    bool seen;
    const char* heard;
};

// Start and keep limits differ. A blind monster starts around at 16 but not at 18, keeps it up to
// 20 and drops it beyond. A berserker warns only when seen within 7 and keeps the warning to 10.
// The spectrum's closer warning holds at exactly 15 and falls back to close beyond it.
TEST_F(WarningSoundsTest, WarningsByKindDistanceAndSight)
{
    const int SPECTRUM = tolvek::Monster::SPECTRUM, BLIND = tolvek::Monster::BLIND;
    const int BERSERKER = tolvek::Monster::BERSERKER, STATUE = tolvek::Monster::STATUE;
    const WalkCase cases[] = {
        {"Spectrum 9 away behind a wall", SPECTRUM, {9}, false, "close "},
        {"Spectrum 9 away looked at", SPECTRUM, {9}, true, "closer "},
        {"Spectrum closer warning ends beyond 15", SPECTRUM, {9, 15}, true, "closer "},
        {"Spectrum beyond 15 falls back to close", SPECTRUM, {9, 15.5f}, true, "close "},
        {"Spectrum far away", SPECTRUM, {30}, false, ""},
        {"Blind at 16 starts around", BLIND, {16}, false, "around "},
        {"Blind at 18 keeps it", BLIND, {16, 18}, false, "around "},
        {"Blind at 18 does not start it", BLIND, {18}, false, ""},
        {"Blind beyond 20 stops it", BLIND, {16, 18, 20.5f}, false, ""},
        {"Blind looked at within 10", BLIND, {16, 9}, true, "blind "},
        {"Berserker seen within 7", BERSERKER, {7}, true, "berserker "},
        {"Berserker unseen within 7", BERSERKER, {7}, false, ""},
        {"Berserker at 10 keeps it", BERSERKER, {7, 10}, true, "berserker "},
        {"Berserker beyond 10 stops it", BERSERKER, {7, 10.5f}, true, ""},
        {"Statue close and seen", STATUE, {1, 5, 9}, true, ""},
    };
    for (const WalkCase& row : cases)
    {
        SCOPED_TRACE(row.what);
        // Silences everything between rows, so each row starts with no warning on.
        effects.stop();
        EXPECT_EQ(row.heard, walk(row.kind, row.distances, row.seen));
    }
}

// Frenzy silences the berserker warning and the hunting sound takes its place. After the frenzy
// ends, the same sight gives the berserker warning again.
TEST_F(WarningSoundsTest, TheFrenzyChoosesTheHuntingSoundAndRearmsTheWarning)
{
    EXPECT_EQ("berserker ", walk(tolvek::Monster::BERSERKER, {5}, true));
    effects.onFrenzyStarted();
    EXPECT_EQ("", playing());
    EXPECT_EQ("hunting ", walk(tolvek::Monster::BERSERKER, {5}, true));
    effects.onFrenzyEnded();
    EXPECT_EQ("berserker ", walk(tolvek::Monster::BERSERKER, {5}, true));
}

TEST_F(WarningSoundsTest, TheGhostSilencesAndBecomingPhysicalWarnsAgain)
{
    // An unseen spectrum at 12 sounds the close warning. Ghost form stops it, and the physical
    // form lets the next sight start it again.
    walk(tolvek::Monster::SPECTRUM, {12});
    ASSERT_EQ("close ", playing());
    effects.onGhostForm();
    EXPECT_EQ("", playing());
    effects.onPhysicalForm();
    EXPECT_EQ("close ", walk(tolvek::Monster::SPECTRUM, {12}));
}

// Touch draw 2 plays breath2 once over 0.9, 0.5, 1.2 and 0.8, so stepping to 1.2 does not rearm
// the touch. Stepping to 1.6 does: the following 0.9 plays heart, which is draw 0.
TEST_F(WarningSoundsTest, WalkingThroughTheGhostPlaysOneTouchUntilSteppingAway)
{
    effects.onGhostForm();
    touchDraw = 2;
    walk(tolvek::Monster::SPECTRUM, {0.9f, 0.5f, 1.2f, 0.8f});
    EXPECT_EQ(1, breath2->plays);
    touchDraw = 0;
    walk(tolvek::Monster::SPECTRUM, {1.6f, 0.9f});
    EXPECT_EQ(1, heart->plays);
    EXPECT_EQ(0, breath1->plays);
    EXPECT_EQ("", playing()) << "no distance warning while the ghost is unheard";
}

TEST_F(WarningSoundsTest, StopSilencesAndTheNextUpdateStartsFromClearedFlags)
{
    walk(tolvek::Monster::SPECTRUM, {9}, true);
    effects.stop();
    EXPECT_EQ("", playing());
    // Reads the public flags directly: stop must clear all four, so the next sight starts the
    // closer warning anew.
    EXPECT_FALSE(effects.aroundOn || effects.closeOn || effects.closerOn || effects.touchPlayed);
    EXPECT_EQ("closer ", walk(tolvek::Monster::SPECTRUM, {9}, true));
}

struct GazeCase
{
    const char* what;
    int kind;
    int mode;
    bool seen;
    bool shown;
};

// The gaze shows only for a statue in mode 2 that is seen; kind -1 stands for no monster. No stop
// separates the rows, so each row also checks that the gaze follows the latest sight. The death
// effect must stay hidden throughout.
TEST_F(WarningSoundsTest, TheStatuesGazeShowsOnlyWhileAKillingStatueIsSeen)
{
    const GazeCase cases[] = {
        {"killing statue seen", tolvek::Monster::STATUE, 2, true, true},
        {"killing statue unseen", tolvek::Monster::STATUE, 2, false, false},
        {"seeking statue seen", tolvek::Monster::STATUE, 1, true, false},
        {"Spectrum seen", tolvek::Monster::SPECTRUM, 2, true, false},
        {"no monster", -1, 2, true, false},
    };
    for (const GazeCase& row : cases)
    {
        SCOPED_TRACE(row.what);
        walk(row.kind, {5}, row.seen, row.mode);
        EXPECT_EQ(row.shown, effects.isStatueGazeShown());
        EXPECT_FALSE(effects.isDeathEffectShown());
    }
    effects.stop();
    EXPECT_FALSE(effects.isStatueGazeShown());
}

} // namespace warning_sounds_test
