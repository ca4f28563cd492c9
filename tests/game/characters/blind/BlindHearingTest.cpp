// Whom the Blind hears, and what each copy shows and plays when it does.

#include <map>
#include <set>
#include <vector>

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "characters/MonsterDoubles.h"
#include "game/characters/blind/BlindHearing.h"
#include "game/characters/blind/BlindMonsterHearingSystem.h"
#include "game/characters/survivors/Human.h"
#include "game/protocol/BlindMonsterHears.h"

namespace
{

using namespace tolvek;
using monster_doubles::FakeLink;
using monster_doubles::packetOf;

// One row: survivor noise level, crouch, woods flag and the radius it should be heard within.
struct RadiusCase
{
    int noise;
    bool crouched;
    bool woods;
    float radius;
};

class HearingRadiusTest : public ::testing::TestWithParam<RadiusCase>
{
};

// From the rows: a run is heard within 10 in the open and 12 in the woods, a walk within 3 either
// way, a crouched walk within 1.5 like a slow walk, and an unknown level 7 within 0.
TEST_P(HearingRadiusTest, TheWayASurvivorMovesSetsHowFarItIsHeard)
{
    const RadiusCase& row = GetParam();
    EXPECT_FLOAT_EQ(row.radius, blind_hearing::movementRadius(row.noise, row.crouched, row.woods));
}

INSTANTIATE_TEST_SUITE_P(Moves, HearingRadiusTest,
                         ::testing::Values(RadiusCase{Human::QUIET, false, false, 1.0f},
                                           RadiusCase{Human::SLOW_WALK_NOISE, false, false, 1.5f},
                                           RadiusCase{Human::WALK_NOISE, true, false, 1.5f},
                                           RadiusCase{Human::WALK_NOISE, false, false, 3.0f},
                                           RadiusCase{Human::RUN_NOISE, false, false, 10.0f},
                                           RadiusCase{Human::RUN_NOISE, false, true, 12.0f},
                                           RadiusCase{Human::WALK_NOISE, false, true, 3.0f},
                                           RadiusCase{7, false, false, 0}));

// Records what the hearing does to the world.
class FakeHearingStage : public HearingStage
{
public:
    // Writes the stored position and reports whether the Blind is in play, so setting blindInPlay
    // false makes the Blind absent.
    bool blindPosition(algebra::Vector3d& position) const override
    {
        position = blind;
        return blindInPlay;
    }
    std::vector<Hearable> livingSurvivors() const override { return survivors; }
    // Clearing madeNoise is what makes a one-off noise, like a flashlight switch, heard only once.
    void clearNoise(int type) override
    {
        for (Hearable& survivor : survivors)
            if (survivor.type == type)
                survivor.madeNoise = false;
    }
    // shown, playing and awards record what the system did, so tests read results from these
    // fields.
    void reveal(int type) override { shown.insert(type); }
    void conceal(int type) override { shown.erase(type); }
    void play(Sound sound) override { playing.insert(sound); }
    void stop(Sound sound) override { playing.erase(sound); }
    bool isPlaying(Sound sound) const override { return playing.count(sound) != 0; }
    void award(const char* achievement) override { ++awards[achievement]; }

    bool blindInPlay = true;
    algebra::Vector3d blind;
    std::vector<Hearable> survivors;
    std::set<int> shown;
    std::set<int> playing;
    std::map<std::string, int> awards;
};

// Places the survivor on the X axis at x, so its distance along that axis is just x.
Hearable survivor(int type, float x, int noise, bool crouched = false, bool madeNoise = false)
{
    Hearable hearable;
    hearable.type = type;
    hearable.position = algebra::Vector3d(x, 0, 0);
    hearable.noiseLevel = noise;
    hearable.crouched = crouched;
    hearable.madeNoise = madeNoise;
    return hearable;
}

class BlindHearingSystemTest : public ::testing::Test
{
protected:
    // Every test starts with a stage loaded with the woods flag false.
    void SetUp() override { system->onStageLoaded(false); }

    // Gathers the heard list of each BlindMonsterHears message the link sent, in send order.
    std::vector<std::list<CharacterType>> told() const
    {
        std::vector<std::list<CharacterType>> lists;
        for (const auto& message : link->sentOf<BlindMonsterHears>())
            lists.push_back(message->heard);
        return lists;
    }

    // The default step is a twentieth of a second.
    void tick(float dt = 0.05f) { system->handle(dt); }

    boost::shared_ptr<FakeLink> link = boost::make_shared<FakeLink>();
    boost::shared_ptr<FakeHearingStage> stage = boost::make_shared<FakeHearingStage>();
    boost::shared_ptr<BlindMonsterHearingSystem> system = boost::make_shared<BlindMonsterHearingSystem>(link, stage);
};

// Traced against the radii: the runner at 10.5 is past 10, the walker at 2.9 is inside 3, the
// crouched walker at 1.4 is inside 1.5, and the quiet one at 1.1 is past 1, so only types 1 and 2
// are sent and revealed.
TEST_F(BlindHearingSystemTest, TheHostTellsEverybodyWhomTheBlindHearsUnreliably)
{
    link->character = BlindMonsterHearingSystem::BLIND_TYPE;
    stage->survivors = {survivor(0, 10.5f, Human::RUN_NOISE), survivor(1, 2.9f, Human::WALK_NOISE),
                        survivor(2, 1.4f, Human::WALK_NOISE, true), survivor(3, 1.1f, Human::QUIET)};
    tick();
    ASSERT_EQ(1u, told().size());
    EXPECT_EQ((std::list<CharacterType>{CharacterType(1), CharacterType(2)}), told()[0]);
    EXPECT_FALSE(link->sent[0].reliable);
    EXPECT_EQ((std::set<int>{1, 2}), stage->shown);

    // The woods carry a run farther.
    system->onStageLoaded(true);
    link->sent.clear();
    tick();
    EXPECT_EQ(CharacterType(0), told().at(0).front());
}

// A quiet survivor at 4.0 who has made noise is heard on the first tick; the stage then clears the
// flag, so the second tick sends nothing.
TEST_F(BlindHearingSystemTest, ASwitchedFlashlightIsHeardOnce)
{
    stage->survivors = {survivor(2, 4.0f, Human::QUIET, false, true)};
    tick();
    tick();
    ASSERT_EQ(1u, told().size());
    EXPECT_EQ(CharacterType(2), told()[0].front());
}

// A walker at 4.0 is past the walk radius of 3. Once the link is no longer host, even a walker at
// 0.5 is not listened to, so nothing is ever sent.
TEST_F(BlindHearingSystemTest, NobodyHeardSendsNothingAndAClientNeverListens)
{
    stage->survivors = {survivor(0, 4.0f, Human::WALK_NOISE)};
    tick();
    link->host = false;
    stage->survivors = {survivor(0, 0.5f, Human::WALK_NOISE)};
    tick();
    EXPECT_TRUE(link->sent.empty());
}

// Only survivor 0, at 4, is given away by the trap at the origin. The second trap, at (25, 0, 4),
// sends nothing, and with the Blind out of play the first spot sends nothing either.
TEST_F(BlindHearingSystemTest, ATrapGivesAwaySurvivorsNearItWhileTheBlindIsNotFar)
{
    stage->survivors = {survivor(0, 4.0f, Human::QUIET), survivor(1, 25.0f, Human::QUIET)};
    system->onTrapTriggered(algebra::Vector3d(0, 0, 0));
    system->onTrapTriggered(algebra::Vector3d(25, 0, 4));
    ASSERT_EQ(1u, told().size());
    EXPECT_EQ((std::list<CharacterType>{CharacterType(0)}), told()[0]);
    stage->blindInPlay = false;
    system->onTrapTriggered(algebra::Vector3d(0, 0, 0));
    EXPECT_EQ(1u, told().size());
}

// The expected music and sound states are ints compared with booleans; the name becomes the test's
// suffix.
struct CopyCase
{
    const char* name;
    int local;
    bool shown;
    int hearingMusic;
    int heardSound;
};

class HearHumanTest : public ::testing::TestWithParam<CopyCase>
{
};

// A client told that type 2 was heard reacts by its own character. The Blind (5) reveals type 2
// and plays the hearing music; the heard survivor (2) plays the heard sound; a third player (1)
// does neither and keeps no heard list.
TEST_P(HearHumanTest, EachCopyReactsToAHeardSurvivorByItsOwnPlayer)
{
    const CopyCase& row = GetParam();
    auto link = boost::make_shared<FakeLink>();
    auto stage = boost::make_shared<FakeHearingStage>();
    BlindMonsterHearingSystem system(link, stage);
    system.onStageLoaded(false);
    link->host = false;
    link->character = row.local;
    auto message = boost::make_shared<BlindMonsterHears>();
    message->heard.push_back(CharacterType(2));
    system.onPeerPacket(packetOf(message), tolvek_network::Sender());
    EXPECT_EQ(row.shown, stage->shown.count(2) != 0);
    EXPECT_EQ(row.hearingMusic, stage->isPlaying(HearingStage::HEARING_MUSIC));
    EXPECT_EQ(row.heardSound, stage->isPlaying(HearingStage::HEARD_SOUND));
    EXPECT_EQ(row.local == 1 ? 0u : 1u, system.getHeard().size());

    // Five seconds later it is over everywhere.
    for (int i = 0; i < 99; ++i)
        system.handle(0.05f);
    EXPECT_EQ(row.local == 1 ? 0u : 1u, system.getHeard().size());
    system.handle(0.06f);
    EXPECT_TRUE(system.getHeard().empty());
    EXPECT_TRUE(stage->shown.empty());
    EXPECT_FALSE(stage->isPlaying(HearingStage::HEARING_MUSIC));
    EXPECT_FALSE(stage->isPlaying(HearingStage::HEARD_SOUND));
    // Once hearing ends, the Blind's copy goes back to the Blind music and no other copy plays it.
    EXPECT_EQ(row.local == 5, stage->isPlaying(HearingStage::BLIND_MUSIC));
}

INSTANTIATE_TEST_SUITE_P(Copies, HearHumanTest,
                         ::testing::Values(CopyCase{"TheBlinds", 5, true, 1, 0},
                                           CopyCase{"TheHeardSurvivors", 2, false, 0, 1},
                                           CopyCase{"AThirdPlayers", 1, false, 0, 0}),
                         [](const ::testing::TestParamInfo<CopyCase>& info) { return info.param.name; });

// Traced: hearing again after 60 ticks (3 s) restarts the timer. 90 ticks later (4.5 s since the
// restart, 7.5 s in all) type 0 is still shown, and 12 more ticks (5.1 s since the restart) hide
// it.
TEST_F(BlindHearingSystemTest, HearingAgainRestartsTheTime)
{
    link->character = BlindMonsterHearingSystem::BLIND_TYPE;
    link->host = false;
    system->hearHuman(0);
    for (int i = 0; i < 60; ++i)
        tick();
    system->hearHuman(0);
    for (int i = 0; i < 90; ++i)
        tick();
    EXPECT_EQ(1u, stage->shown.size());
    for (int i = 0; i < 12; ++i)
        tick();
    EXPECT_TRUE(stage->shown.empty());
}

// Three heard survivors award nothing; the fourth, heard while the other three still count, awards
// the achievement once.
TEST_F(BlindHearingSystemTest, OnlyAllFourHeardAtOnceAskForTheAchievement)
{
    link->character = BlindMonsterHearingSystem::BLIND_TYPE;
    for (int type = 0; type < 3; ++type)
        system->hearHuman(type);
    EXPECT_EQ(0, stage->awards[HearingStage::ACHIEVEMENT]);
    system->hearHuman(3);
    EXPECT_EQ(1, stage->awards[HearingStage::ACHIEVEMENT]);
}

// After the unload, the heard list is empty and all sounds are stopped, and a tick no longer
// listens even to a runner at 0.5.
TEST_F(BlindHearingSystemTest, AnUnloadForgetsTheHeardAndStopsTheSounds)
{
    link->character = BlindMonsterHearingSystem::BLIND_TYPE;
    system->hearHuman(1);
    system->onStageUnloaded();
    EXPECT_TRUE(system->getHeard().empty());
    EXPECT_TRUE(stage->playing.empty());
    stage->survivors = {survivor(0, 0.5f, Human::RUN_NOISE)};
    tick();
    EXPECT_TRUE(link->sent.empty());
}

} // namespace
