/*
 * Drives the insanity meter against a scripted fake world and checks its rate, its bounds, the
 * frightening events that raise it and the effects it switches on and off. Each test sets fields
 * on FakeWorld, then calls handle with a time step or one of the event methods, and reads back the
 * meter, the active and waiting effect lists and the field-of-view state. Effects are
 * LoggingEffects that write into one shared log under their threshold as a name, so the order of
 * their calls can be compared as strings such as "0 start". The last test swaps the fake for
 * StageInsanityWorld over a real character handler to check line of sight.
 */
#include <string>
#include <vector>

#include "characters/InsanityDoubles.h"
#include "characters/SurvivorFixture.h"
#include "game/characters/CharacterHandler.h"
#include "game/characters/insanity/InsanitySystem.h"
#include "game/protocol/GameSettings.h"

using insanity_test::FakeWorld;
using insanity_test::LoggingEffect;

namespace
{

class InsanitySystemTest : public survivor_test::SurvivorFixture
{
protected:
    void SetUp() override
    {
        SurvivorFixture::SetUp();
        // local is the survivor the meter belongs to; other is a second survivor whose deaths
        // raise the meter.
        local = makeSurvivor(tolvek::SURVIVOR_0, true).human;
        other = makeSurvivor(tolvek::SURVIVOR_1).human;
        // Set before any test runs, because without a local survivor the events leave the meter
        // unchanged, as the no-local row of the event table shows.
        insanity.setLocalHuman(local);
    }

    // Effects at the given thresholds, in order.
    void addEffects(const std::vector<float>& thresholds)
    {
        for (float threshold : thresholds)
        {
            // The name is the threshold truncated to a whole number, so a threshold of 60.0 logs
            // as "60".
            effects.push_back(boost::make_shared<LoggingEffect>(threshold, &log, std::to_string(int(threshold))));
            insanity.addEffect(effects.back());
        }
    }

    // Raises the meter by whole deaths of another survivor.
    void raiseBy(int deaths)
    {
        // Each death of another survivor adds 60, as the event table shows, so one call lifts the
        // meter to 60 and two lift it to 120.
        for (int i = 0; i < deaths; ++i)
            insanity.onHumanDied(other);
    }

    boost::shared_ptr<tolvek::GameSettings> settings = boost::make_shared<tolvek::GameSettings>();
    boost::shared_ptr<FakeWorld> world = boost::make_shared<FakeWorld>();
    // Declared after settings and world because members initialise in declaration order, and the
    // system is built from both.
    tolvek::InsanitySystem insanity{settings, world};
    boost::shared_ptr<tolvek::Human> local;
    boost::shared_ptr<tolvek::Human> other;
    std::vector<boost::shared_ptr<LoggingEffect>> effects;
    std::vector<std::string> log;
};

// One row of the rate table: what the fake world reports, followed by the rate, the monster-view
// flag and the field-of-view flag expected after one second.
struct RateCase
{
    const char* what;
    bool flashlight;
    std::vector<float> survivors;
    bool monster;
    bool frightening;
    bool statue;
    algebra::Vector3d monsterAt;
    bool clear;
    float rate;
    bool viewOn;
    bool fovShown;
};

TEST_F(InsanitySystemTest, TheRateFromFlashlightCompanyAndMonster)
{
    // ahead sits exactly 10 units in front of the camera and beyond just past it; the rows show
    // that 10.0 still counts and 10.01 does not.
    const algebra::Vector3d ahead(0, 0, 10.0f), beyond(0, 0, 10.01f), behind(0, 0, -5), aside(5, 0, 0);
    // The rates add up from a base of 1.0. A flashlight takes 0.75 off and each survivor closer
    // than 10 takes 0.3, so a flashlight with three companions gives 1 - 0.75 - 0.9 = -0.65. A
    // frightening monster in clear view within 10 gives 2.5, and a killing statue turns the
    // monster view on but leaves the field of view hidden.
    const RateCase cases[] = {
        {"alone in the dark", false, {}, false, false, false, ahead, true, 1.0f, false, false},
        {"flashlight on", true, {}, false, false, false, ahead, true, 0.25f, false, false},
        {"a survivor at 9.99", false, {9.99f}, false, false, false, ahead, true, 0.7f, false, false},
        {"a survivor at 10.0", false, {10.0f}, false, false, false, ahead, true, 1.0f, false, false},
        {"flashlight and three in sight", true, {1, 2, 3}, false, false, false, ahead, true, -0.65f, false, false},
        {"monster looked at 10.0 away", false, {}, true, true, false, ahead, true, 2.5f, true, true},
        {"monster 10.01 away", false, {}, true, true, false, beyond, true, 1.0f, false, false},
        {"monster behind a wall", false, {}, true, true, false, ahead, false, 1.0f, false, false},
        {"monster behind the camera", false, {}, true, true, false, behind, true, 1.0f, false, false},
        {"monster beside the camera", false, {}, true, true, false, aside, true, 1.0f, false, false},
        {"monster at the camera itself", false, {}, true, true, false, algebra::Vector3d(), true, 1.0f, false, false},
        {"ghost or calm statue in view", false, {}, true, false, false, ahead, true, 1.0f, false, false},
        {"killing statue in view", false, {}, true, true, true, ahead, true, 2.5f, true, false},
    };
    for (const RateCase& row : cases)
    {
        SCOPED_TRACE(row.what);
        // reset at the end of each row clears the local survivor, so it is set again.
        insanity.setLocalHuman(local);
        world->flashlight = row.flashlight;
        world->survivors = row.survivors;
        world->monster.present = row.monster;
        world->monster.frightening = row.frightening;
        world->monster.statue = row.statue;
        world->monster.position = row.monsterAt;
        world->clear = row.clear;
        // Cleared so that each row sees only the switch its own update makes.
        world->fovShown = false;
        // One second at the row's rate, so the meter then equals the rate, floored at zero as the
        // next check expects.
        insanity.handle(1.0f);
        EXPECT_NEAR(row.rate, insanity.getRate(), 1e-5f);
        EXPECT_NEAR(std::max(0.0f, row.rate), insanity.getInsanity(), 1e-5f);
        EXPECT_EQ(row.viewOn, insanity.isMonsterViewOn());
        EXPECT_EQ(row.fovShown, world->fovShown);
        // Puts the meter and the view back to the start so that one row does not carry into the
        // next.
        insanity.reset();
    }
}

TEST_F(InsanitySystemTest, WithoutAMonsterTheViewIsLeftAsItWas)
{
    world->monster = {true, true, false, algebra::Vector3d(0, 0, 5)};
    insanity.handle(0.05f);
    ASSERT_TRUE(world->fovShown);
    // fovSwitches counts how often the view was toggled; an update with no monster must not add to
    // it.
    const int switches = world->fovSwitches;
    world->monster.present = false;
    insanity.handle(0.05f);
    EXPECT_TRUE(world->fovShown);
    EXPECT_EQ(switches, world->fovSwitches);
}

TEST_F(InsanitySystemTest, TheMeterStaysWithinItsBounds)
{
    world->flashlight = true;
    world->survivors = {1, 2, 3};
    // 100 s at -0.65 per second would go far below zero; the meter stops at 0.
    insanity.handle(100);
    EXPECT_EQ(0.0f, insanity.getInsanity());
    // 20 deaths at 60 each would reach 1200; the meter stops at 1000.
    raiseBy(20);
    EXPECT_EQ(1000.0f, insanity.getInsanity());
}

TEST_F(InsanitySystemTest, EffectsSwitchOnAboveTheirThresholdOnePerUpdate)
{
    addEffects({60, 70, 80});
    raiseBy(1);
    // One death puts the meter at exactly 60 and a zero step adds nothing, so the 60 effect stays
    // off: an effect needs the meter strictly above its threshold.
    insanity.handle(0);
    EXPECT_EQ(0u, insanity.getActive().size()) << "exactly at the threshold";
    insanity.handle(0.05f);
    EXPECT_EQ(1u, insanity.getActive().size());
    // At 120 both remaining effects qualify, yet only one switches on per update, so it takes two
    // more updates.
    raiseBy(1);
    insanity.handle(0.05f);
    EXPECT_EQ(2u, insanity.getActive().size());
    insanity.handle(0.05f);
    EXPECT_EQ(3u, insanity.getActive().size());
    // Effects switch on in threshold order, so the 80 effect comes last.
    EXPECT_EQ(effects[2], insanity.getActive().back());
}

TEST_F(InsanitySystemTest, AnEffectFiresAfterItsDelayAndPausesAfterItsDuration)
{
    addEffects({0});
    insanity.handle(0.05f);
    ASSERT_EQ(1u, insanity.getActive().size());
    // Delay 5 (the lower draw) counted from the switching update on, then 2 s of firing.
    for (int i = 0; i < 97; ++i)
        insanity.handle(0.05f);
    EXPECT_TRUE(log.empty());
    insanity.handle(0.05f);
    insanity.handle(0.05f);
    insanity.handle(0.05f);
    EXPECT_EQ(std::vector<std::string>{"0 start"}, log);
    // 38 more steps make 1.9 s of firing with no stop yet; four more make 2.1 s, which passes the
    // 2 s duration.
    for (int i = 0; i < 38; ++i)
        insanity.handle(0.05f);
    EXPECT_EQ(1u, log.size());
    for (int i = 0; i < 4; ++i)
        insanity.handle(0.05f);
    EXPECT_EQ((std::vector<std::string>{"0 start", "0 stop"}), log);
    EXPECT_FALSE(effects[0]->isRunning());
    EXPECT_GT(effects[0]->getDelay(), 4.8f);
}

// allowed sets settings->insanityAllowed, a false withLocal clears the local survivor before the
// event, event makes the call, and rise is the expected increase.
struct EventCase
{
    const char* what;
    bool allowed;
    bool withLocal;
    boost::function<void(tolvek::InsanitySystem&, const boost::shared_ptr<tolvek::Human>&)> event;
    float rise;
};

TEST_F(InsanitySystemTest, FrighteningEventsRaiseTheMeter)
{
    const auto seeing = [](tolvek::InsanitySystem& s, const boost::shared_ptr<tolvek::Human>&) {
        // The predicate's answer decides the rise: true gives 10 and false gives nothing.
        s.onTrapTriggered([](const old_entities::Actor&) { return true; });
    };
    const auto blind = [](tolvek::InsanitySystem& s, const boost::shared_ptr<tolvek::Human>&) {
        s.onTrapTriggered([](const old_entities::Actor&) { return false; });
    };
    const auto arms = [](tolvek::InsanitySystem& s, const boost::shared_ptr<tolvek::Human>&) { s.onArmsGrabbed(); };
    const auto death = [](tolvek::InsanitySystem& s, const boost::shared_ptr<tolvek::Human>& o) { s.onHumanDied(o); };
    const EventCase cases[] = {
        {"a trap that sees the survivor", true, true, seeing, 10},
        {"a trap that cannot see it", true, true, blind, 0},
        {"the arms catch it", true, true, arms, 25},
        {"another survivor dies out of sight", true, true, death, 60},
        {"insanity not allowed", false, true, death, 0},
        {"no local survivor", true, false, arms, 0},
    };
    for (const EventCase& row : cases)
    {
        SCOPED_TRACE(row.what);
        insanity.setLocalHuman(local);
        // The rows share one meter that keeps rising, so each check compares against the value
        // read just before the event, not against zero.
        raiseBy(1);
        settings->insanityAllowed = row.allowed;
        if (!row.withLocal)
            insanity.reset();
        const float before = insanity.getInsanity();
        row.event(insanity, other);
        EXPECT_FLOAT_EQ(before + row.rise, insanity.getInsanity());
        // Restored so that the next row's raiseBy is not blocked.
        settings->insanityAllowed = true;
    }
}

TEST_F(InsanitySystemTest, WithInsanityForbiddenNothingMoves)
{
    addEffects({0});
    world->monster = {true, true, false, algebra::Vector3d(0, 0, 5)};
    settings->insanityAllowed = false;
    // Otherwise 100 s with a monster in view would fill the meter, switch the zero-threshold
    // effect on and toggle the view.
    insanity.handle(100);
    EXPECT_EQ(0.0f, insanity.getInsanity());
    EXPECT_TRUE(insanity.getActive().empty());
    EXPECT_EQ(0, world->fovSwitches);
}

TEST_F(InsanitySystemTest, TheOwnDeathResetsAndASecondGameSwitchesInTheSameOrder)
{
    addEffects({0, 10, 20});
    world->monster = {true, true, false, algebra::Vector3d(0, 0, 5)};
    raiseBy(1);
    // At 60 the meter is above every threshold, so three updates switch the three effects on, one
    // per update.
    for (int i = 0; i < 3; ++i)
        insanity.handle(0.05f);
    // 101 more updates pass the first effect's 5 s delay, so it is firing.
    for (int i = 0; i < 101; ++i)
        insanity.handle(0.05f);
    ASSERT_TRUE(effects[0]->isRunning());
    // Cleared so that only what the death logs is compared.
    log.clear();

    insanity.onHumanDied(local);
    EXPECT_EQ(0.0f, insanity.getInsanity());
    EXPECT_FALSE(insanity.getLocalHuman());
    EXPECT_FALSE(world->fovShown);
    EXPECT_FALSE(insanity.isMonsterViewOn());
    EXPECT_TRUE(insanity.getActive().empty());
    // Every effect gets stop and then reset, one effect after the other in the order they were
    // added.
    EXPECT_EQ((std::vector<std::string>{"0 stop", "0 reset", "10 stop", "10 reset", "20 stop", "20 reset"}), log);
    const std::list<boost::shared_ptr<tolvek::InsanityEffect>> order(effects.begin(), effects.end());
    EXPECT_EQ(order, insanity.getWaiting());

    insanity.setLocalHuman(local);
    raiseBy(1);
    for (int i = 0; i < 3; ++i)
        insanity.handle(0.05f);
    // The second game switches the effects on in the same order as the first.
    EXPECT_EQ(order, insanity.getActive());
}

TEST_F(InsanitySystemTest, TheStageUnloadResetsTheMeter)
{
    raiseBy(2);
    // Unloading the stage clears the meter and the local survivor, as the own death does.
    insanity.onStageUnloaded();
    EXPECT_EQ(0.0f, insanity.getInsanity());
    EXPECT_FALSE(insanity.getLocalHuman());
}

} // namespace

namespace
{

// The stage as the meter reads it: survivors in sight through clear lines only.
TEST_F(InsanitySystemTest, OnTheStageAWallHidesACompanion)
{
    auto characters = boost::make_shared<tolvek::CharacterHandler>();
    characters->addHuman(local);
    characters->addHuman(other);
    local->getActor()->setPosition(algebra::Vector3d(0, 1, 0));
    other->getActor()->setPosition(algebra::Vector3d(0, 1, 6));
    tolvek::StageInsanityWorld stage(characters, engine->getCollisionTester(), nullptr, nullptr);
    // A frame lets the new positions take effect before the first query.
    frames(1);
    ASSERT_EQ(1u, stage.survivorsInSight(*local).size());
    // The companion stands 6 units along z from the local survivor at the same height.
    EXPECT_NEAR(6.0f, stage.survivorsInSight(*local)[0], 1e-3f);

    const auto wall = entities->createObject("crate", core::Core::DEFAULT, nullptr);
    wall->setPosition(algebra::Vector3d(0, 1, 3));
    // Frozen so the crate stays halfway between the two survivors.
    wall->freeze();
    frames(1);
    EXPECT_TRUE(stage.survivorsInSight(*local).empty());
    // The handler holds no monster, so the stage reports none.
    EXPECT_FALSE(stage.getMonster().present);
}

} // namespace
