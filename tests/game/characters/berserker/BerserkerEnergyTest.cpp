// The Berserker's frenzy and the energy it gathers from survivors in sight,
// in a real physics world.

#include <string>

#include <gtest/gtest.h>

#include "engine/world/generic_character/Move.h"
#include "engine/world/old_entities/Object.h"
#include "game/characters/BerserkerFixture.h"
#include "game/characters/Energy.h"
#include "game/characters/berserker/BerserkerEnergyRegenerationSystem.h"
#include "game/characters/survivors/Battery.h"
#include "game/characters/survivors/Flashlight.h"
#include "game/protocol/CharacterStateInfo.h"

namespace berserker_energy_test
{


using tolvek::BerserkerEnergyRegenerationSystem;

// A step of 0.05 s, twenty to the second.
const float TICK = 1.0f / 20;
// The battery drain per second of an unseen survivor; when it is seen, the tests expect it
// multiplied by 1.17.
const float NORMAL_DRAIN = 1.0f / 420;

// Each test starts with a Berserker made and a regeneration system over the fixture's characters
// and sight, with its two availability signals counted.
class BerserkerEnergy : public berserker_test::BerserkerFixture
{
protected:
    void SetUp() override
    {
        BerserkerFixture::SetUp();
        makeBerserker();
        regeneration = boost::make_shared<BerserkerEnergyRegenerationSystem>(characters, sight());
        regeneration->connectFrenzyAvailable([this] { ++frenzyAvailable; });
        regeneration->connectTeleportAvailable([this] { ++teleportAvailable; });
    }

    float drainOf(const tolvek::Human& human) const
    {
        return human.getFlashlight()->getBattery()->drainPerSecond;
    }

    // Searches the physics world's collision objects linearly for the monster's own;
    // findLinearSearch returns size() when it finds nothing, so the comparison holds only when the
    // object is present.
    bool inWorld(const tolvek::Monster& monster) const
    {
        const auto& objects = engine->getPhysicsSystem()->getWorld()->getCollisionObjectArray();
        return objects.findLinearSearch(monster.getActor()->getCollisionObject().get()) < objects.size();
    }

    boost::shared_ptr<BerserkerEnergyRegenerationSystem> regeneration;
    int frenzyAvailable = 0;
    int teleportAvailable = 0;
};

// seen says whether the survivor should count as in sight; gain is zero exactly when it does not.
struct SightCase
{
    std::string name;
    bool blackLakeWoods;
    float distance;
    float gain; // per second, beside the base gain
    bool seen;
};

class SightGain : public BerserkerEnergy, public ::testing::WithParamInterface<SightCase>
{
};

// One tick from empty: the gain is the base 0.04 plus the curve's value, and the current is that
// gain times the tick, e.g. for "HalfTheRange" (0.04 + 0.634) × 0.05 ≈ 0.0337.
TEST_P(SightGain, ASurvivorInSightAddsTheCurvesValue)
{
    const SightCase& c = GetParam();
    regeneration->onStageLoaded(c.blackLakeWoods);
    const auto human = survivorAt(tolvek::SURVIVOR_1, algebra::Vector3d(c.distance, 0, 0));
    regeneration->handle(TICK);
    const tolvek::Energy& energy = *berserker->getEnergy();
    EXPECT_NEAR(energy.getGain(), 0.04f + c.gain, 0.001f);
    EXPECT_NEAR(energy.getCurrent(), (0.04f + c.gain) * TICK, 0.0001f);
    EXPECT_EQ(human->isSeenByBerserker(), c.seen);
    EXPECT_NEAR(drainOf(*human), c.seen ? NORMAL_DRAIN * 1.17f : NORMAL_DRAIN, 1e-7f);
}

INSTANTIATE_TEST_SUITE_P(
    Distances, SightGain,
    ::testing::Values(SightCase{"Touching", false, 0.0f, 1.0f, true},
                      SightCase{"HalfTheRange", false, 3.5f, 0.634f, true},
                      SightCase{"AtTheRange", false, 7.0f, 0.5f, true},
                      SightCase{"JustBeyondTheRange", false, 7.01f, 0.0f, false},
                      SightCase{"ForestHalfway", true, 4.0f, 0.415f, true},
                      SightCase{"ForestAtItsRange", true, 8.0f, 0.2f, true},
                      SightCase{"ForestBeyond", true, 8.01f, 0.0f, false}),
    [](const ::testing::TestParamInfo<SightCase>& info) { return info.param.name; });

// The survivor stands 4 units along z; a wall placed at z = 2 between them hides it once settle
// has run, and the next tick drops both the extra gain and the extra drain.
TEST_F(BerserkerEnergy, AWallHidesTheSurvivorAndRestoresItsDrain)
{
    regeneration->onStageLoaded(false);
    const auto human = survivorAt(tolvek::SURVIVOR_1, algebra::Vector3d(0, 0, 4));
    regeneration->handle(TICK);
    ASSERT_TRUE(human->isSeenByBerserker());
    ASSERT_GT(drainOf(*human), NORMAL_DRAIN);

    const auto wall = entities->createObject("monsters_wall", core::Core::DEFAULT, nullptr);
    wall->setPosition(algebra::Vector3d(0, 1, 2));
    settle();
    regeneration->handle(TICK);
    EXPECT_FALSE(human->isSeenByBerserker());
    EXPECT_FLOAT_EQ(drainOf(*human), NORMAL_DRAIN);
    EXPECT_FLOAT_EQ(berserker->getEnergy()->getGain(), 0.04f);
}

// Unloading the forest stage restores the 7-unit range with its 0.5 end value and leaves no
// Berserker bound, yet handle still returns true.
TEST_F(BerserkerEnergy, TheForestCurveEndsAtTheUnload)
{
    regeneration->onStageLoaded(true);
    EXPECT_FLOAT_EQ(regeneration->getRange(), 8.0f);
    regeneration->onStageUnloaded();
    EXPECT_FLOAT_EQ(regeneration->getRange(), 7.0f);
    EXPECT_NEAR(regeneration->sightGain(7.0f), 0.5f, 1e-5f);
    EXPECT_FALSE(regeneration->getBerserker());
    EXPECT_TRUE(regeneration->handle(TICK));
}

// Half a second at the base gain 0.04 adds 0.02: 0.99 becomes 1.01 and crosses the teleport cost,
// 7.99 becomes 8.01 and crosses the frenzy cost, and the repeated tick at 8.03 emits nothing new.
TEST_F(BerserkerEnergy, EachCostTellsOnceWhenItBecomesAffordable)
{
    regeneration->onStageLoaded(false);
    tolvek::Energy& energy = *berserker->getEnergy();
    energy.clampCurrent(0.99f);
    regeneration->handle(0.5f);
    EXPECT_EQ(teleportAvailable, 1);
    energy.clampCurrent(7.99f);
    regeneration->handle(0.5f);
    regeneration->handle(0.5f);
    EXPECT_EQ(frenzyAvailable, 1);
    EXPECT_EQ(teleportAvailable, 1);
    // Spent and gathered again, it tells again.
    berserker->startFrenzy();
    berserker->endFrenzy();
    energy.clampCurrent(7.99f);
    regeneration->handle(0.5f);
    EXPECT_EQ(frenzyAvailable, 2);
}

// Starting the frenzy empties the meter, and 100 ticks, five seconds, with a survivor one unit
// away add nothing and fire no signal.
TEST_F(BerserkerEnergy, NothingIsGatheredDuringAFrenzy)
{
    regeneration->onStageLoaded(false);
    survivorAt(tolvek::SURVIVOR_1, algebra::Vector3d(1, 0, 0));
    berserker->getEnergy()->clampCurrent(8.0f);
    berserker->startFrenzy();
    ASSERT_FLOAT_EQ(berserker->getEnergy()->getCurrent(), 0);
    for (int tick = 0; tick < 100; ++tick)
        regeneration->handle(TICK);
    EXPECT_FLOAT_EQ(berserker->getEnergy()->getCurrent(), 0);
    EXPECT_EQ(teleportAvailable + frenzyAvailable, 0);
}

// The frenzy starts with 7 s; fourteen 0.5 s steps leave exactly 0, which still counts as frenzy,
// the fifteenth goes below zero and ends it, and the time left then reads -1.
TEST_F(BerserkerEnergy, AFrenzyLastsSevenSecondsOnTheLocalClock)
{
    int started = 0;
    int ended = 0;
    berserker->connectFrenzyStarted([&] { ++started; });
    berserker->connectFrenzyEnded([&] { ++ended; });
    ASSERT_EQ(ended, 1) << "connecting outside a frenzy emits its end at once";
    // Taken as a baseline so only the cry caused by the frenzy's end is counted.
    const int cries = cry->plays;
    berserker->getEnergy()->clampCurrent(8.0f);
    berserker->startFrenzy();
    EXPECT_EQ(started, 1);
    EXPECT_EQ(scream->plays, 1);
    int ticks = 0;
    while (berserker->isInFrenzy() && ticks < 1000)
    {
        berserker->advanceFrenzy(0.5f);
        ++ticks;
    }
    EXPECT_EQ(ticks, 15) << "7.0 s: the first tick below zero ends it";
    EXPECT_EQ(ended, 2);
    EXPECT_EQ(cry->plays, cries + 1);
    EXPECT_FLOAT_EQ(berserker->getFrenzyTimeLeft(), -1.0f);
}

// An active flag starts the frenzy even with 3 units, below the frenzy cost, and empties them; a
// repeated true record is ignored and a false one ends it.
TEST_F(BerserkerEnergy, TheReceivedAbilityFlagIsTheFrenzy)
{
    auto state = boost::make_shared<tolvek::CharacterStateInfo>();
    state->abilityActive = true;
    berserker->getEnergy()->clampCurrent(3.0f);
    berserker->applyAbilityState(state);
    EXPECT_TRUE(berserker->isInFrenzy());
    EXPECT_FLOAT_EQ(berserker->getEnergy()->getCurrent(), 0);
    berserker->applyAbilityState(state);
    EXPECT_EQ(scream->plays, 1) << "a second record changes nothing";
    state->abilityActive = false;
    berserker->applyAbilityState(state);
    EXPECT_FALSE(berserker->isInFrenzy());
}

// Each pass rebuilds the Spectrum for one stage: both standing moves are doubled, or multiplied by
// 2.5 in the forest, while the crouched move stays at 1. The active ability makes the ghost
// physical, visible and part of the physics world with the multiplier at 1.0, or 1.1 in the
// forest, and clearing it undoes all three.
TEST_F(BerserkerEnergy, SpectrumSpeedsFollowTheFormAndTheStage)
{
    for (bool forest : {false, true})
    {
        makeSpectrum(forest);
        const auto move = spectrum->getActions()->fastMove;
        const auto slowMove = spectrum->getActions()->move;
        EXPECT_FLOAT_EQ(move->getReferenceSpeed(), 3.5f);
        EXPECT_FLOAT_EQ(move->getSpeedMultiplier(), forest ? 2.5f : 2.0f);
        EXPECT_FLOAT_EQ(slowMove->getSpeedMultiplier(), forest ? 2.5f : 2.0f);
        EXPECT_FLOAT_EQ(spectrum->getActions()->crouchedMove->getSpeedMultiplier(), 1.0f);
        auto state = boost::make_shared<tolvek::CharacterStateInfo>();
        state->abilityActive = true;
        spectrum->applyAbilityState(state);
        EXPECT_TRUE(spectrum->getGhost().isPhysical());
        EXPECT_FLOAT_EQ(move->getSpeedMultiplier(), forest ? 1.1f : 1.0f);
        EXPECT_TRUE(spectrum->getActor()->isVisible());
        EXPECT_TRUE(inWorld(*spectrum));
        state->abilityActive = false;
        spectrum->applyAbilityState(state);
        EXPECT_FALSE(spectrum->getGhost().isPhysical());
        EXPECT_FALSE(spectrum->getActor()->isVisible());
        EXPECT_FALSE(inWorld(*spectrum));
    }
}

} // namespace berserker_energy_test
