// The Spectrum's forms and ghost energy, without a body to show or hide.

#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "game/characters/Energy.h"
#include "game/characters/spectrum/Ghost.h"

namespace
{

// Each row gives a ghost a starting form and energy, runs ticks updates of dt seconds, and then
// expects the energy, the form and how often the energy-full and ghost-form signals fired. A Ghost
// built with two null arguments runs only its rules. Further tests check the starting state, the
// cost of leaving the physical form, and that connecting a slot replays the current form.
struct GhostCase
{
    std::string name;
    float startEnergy;
    bool startPhysical;
    float dt;
    int ticks;
    float energyAfter;
    bool physicalAfter;
    int fullSignals;
    int ghostSignals;
};

// Lets gtest print a failing case by its name.
std::ostream& operator<<(std::ostream& out, const GhostCase& c)
{
    return out << c.name;
}

class GhostRules : public ::testing::TestWithParam<GhostCase>
{
};

TEST_P(GhostRules, EnergyAndFormFollowTheTicks)
{
    const GhostCase& c = GetParam();
    tolvek::Ghost ghost(nullptr, nullptr);
    int full = 0;
    int ghostForms = 0;
    ghost.connectEnergyFull([&] { ++full; });
    // The form is set before the energy, so the ticks always start from the row's energy.
    if (c.startPhysical)
        ghost.enterPhysicalForm();
    ghost.getEnergy()->clampCurrent(c.startEnergy);
    // The scoped connection ends with the test body, so the counting slot cannot outlive the
    // counter it captures.
    const boost::signals2::scoped_connection counting = ghost.connectGhostForm([&] { ++ghostForms; });
    ghostForms = 0; // the call that connecting makes in ghost form is not the ticks' doing
    for (int tick = 0; tick < c.ticks; ++tick)
        ghost.update(c.dt);
    EXPECT_NEAR(ghost.getEnergy()->getCurrent(), c.energyAfter, 0.01f);
    EXPECT_EQ(ghost.isPhysical(), c.physicalAfter);
    EXPECT_EQ(full, c.fullSignals);
    EXPECT_EQ(ghostForms, c.ghostSignals);
}

const float FRAME = 1.0f / 60;

// The rows imply a gain of 2 per second in ghost form and a loss of 2.5 per second in physical
// form: 100 half-second ticks give 100, 98 give 98, and 78 physical half-seconds leave 100 - 39 *
// 2.5 = 2.5. In AlmostFullCountsAsFull, 99.9 + 0.04997 * 2 = 99.99994 stops 0.00006 short of 100.
INSTANTIATE_TEST_SUITE_P(
    Ticks, GhostRules,
    ::testing::Values(
        // 50 s of ghost form fill the meter, and it tells once.
        GhostCase{"FillsInFiftySecondsAtSixtyHertz", 0, false, FRAME, 50 * 60 + 30, 100, false, 1, 0},
        GhostCase{"FillsInFiftySecondsInHalfSeconds", 0, false, 0.5f, 100, 100, false, 1, 0},
        GhostCase{"OneLongTickClampsAtTheMaximum", 0, false, 70, 1, 100, false, 1, 0},
        GhostCase{"NotYetFullAfterFortyNineSeconds", 0, false, 0.5f, 98, 98, false, 0, 0},
        // Within 0.0001 of the maximum counts as full.
        GhostCase{"AlmostFullCountsAsFull", 99.9f, false, 0.04997f, 1, 99.99994f, false, 1, 0},
        GhostCase{"AFullGhostStaysSilent", 100, false, FRAME, 600, 100, false, 0, 0},
        // A full meter lasts 40 s of physical form; the fall back costs nothing more.
        GhostCase{"PhysicalLastsFortySeconds", 100, true, 0.5f, 80, 0, false, 0, 1},
        GhostCase{"PhysicalAtThirtyNineSeconds", 100, true, 0.5f, 78, 2.5f, true, 0, 0},
        GhostCase{"OneLongPhysicalTick", 100, true, 100, 1, 0, false, 0, 1}),
    [](const ::testing::TestParamInfo<GhostCase>& info) { return info.param.name; });

TEST(Ghost, StartsAsAnEmptyGhost)
{
    tolvek::Ghost ghost(nullptr, nullptr);
    EXPECT_FALSE(ghost.isPhysical());
    // A new ghost is in ghost form with an empty meter of 100.
    EXPECT_EQ(ghost.getEnergy()->getCurrent(), 0);
    EXPECT_EQ(ghost.getEnergy()->getMaximum(), 100);
}

TEST(Ghost, LeavingThePhysicalFormCostsFortyFiveClampedAtZero)
{
    // Each pair maps energy before leaving to energy after: 60 - 45 = 15, while 30 - 45 is clamped
    // to 0.
    for (const auto& row : {std::make_pair(60.0f, 15.0f), std::make_pair(30.0f, 0.0f)})
    {
        tolvek::Ghost ghost(nullptr, nullptr);
        ghost.enterPhysicalForm();
        ghost.getEnergy()->clampCurrent(row.first);
        EXPECT_TRUE(ghost.enterGhostForm());
        EXPECT_FLOAT_EQ(ghost.getEnergy()->getCurrent(), row.second) << row.first;
        EXPECT_FALSE(ghost.enterGhostForm()) << "a ghost cannot leave the physical form";
        EXPECT_FLOAT_EQ(ghost.getEnergy()->getCurrent(), row.second);
    }
}

TEST(Ghost, ConnectingEmitsTheCurrentFormToEverySlot)
{
    tolvek::Ghost ghost(nullptr, nullptr);
    int first = 0;
    int second = 0;
    int physical = 0;
    ghost.connectGhostForm([&] { ++first; });
    ghost.connectGhostForm([&] { ++second; });
    ghost.connectPhysicalForm([&] { ++physical; });
    // The first slot counts 2 because connecting the second slot fires the ghost-form signal to
    // both, and the physical slot stays at 0 because the ghost is not physical.
    EXPECT_EQ(first, 2);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(physical, 0);

    EXPECT_TRUE(ghost.enterPhysicalForm());
    EXPECT_EQ(physical, 1);
    EXPECT_FALSE(ghost.enterPhysicalForm()) << "already physical: nothing changes";
    EXPECT_EQ(physical, 1);
}

} // namespace
