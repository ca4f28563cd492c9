// Where the Berserker may teleport to and how long the host waits between
// automatic teleports, with seeded draws and no stage on screen.

#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "engine/core/utils/Randomizer.h"
#include "engine/world/scenes/SpawnPoint.h"
#include "game/characters/CharacterHandler.h"
#include "game/characters/berserker/BerserkerTeleportSystem.h"
#include "game/characters/berserker/TeleportNetwork.h"
#include "game/protocol/BerserkerMonsterTeleport.h"

namespace
{

using tolvek::BerserkerTeleportSystem;

// Reports itself as host and drops every outgoing teleport and request, so the system runs its
// host-side choices with no peers listening.
struct SilentNetwork : tolvek::TeleportNetwork
{
    bool isHost() const override { return true; }
    void sendTeleport(boost::shared_ptr<tolvek::BerserkerMonsterTeleport>) override {}
    void requestTeleport() override {}
};

// Fills entries 0 to count-1 with spawn points at x = index along the X axis and default rotation;
// for example, count 3 gives points at x = 0, 1 and 2.
BerserkerTeleportSystem::SpawnPoints spawnPoints(int count)
{
    BerserkerTeleportSystem::SpawnPoints points;
    for (int index = 0; index < count; ++index)
        points[index] = boost::make_shared<scenes::SpawnPoint>(algebra::Vector3d(index, 0, 0), algebra::Quaternion());
    return points;
}

class Destinations : public ::testing::Test
{
protected:
    // The float draw records each requested range and returns its lower bound, so delays are fixed
    // and the test can see which range was asked for. Integer draws come from the seeded
    // randomizer, so destination sequences repeat from run to run.
    void SetUp() override
    {
        teleports.setRandom(
            [this](float min, float max) {
                ranges.emplace_back(min, max);
                return min;
            },
            [this](int min, int max) { return randomizer.randomInt(min, max); });
    }

    // Loads a stage with the flag false and the given number of spawn points, then asks for a
    // destination the given number of times.
    std::vector<int> draw(int spawnPointCount, int times)
    {
        teleports.onStageLoaded(false, spawnPoints(spawnPointCount));
        std::vector<int> drawn;
        for (int i = 0; i < times; ++i)
            drawn.push_back(teleports.chooseDestination());
        return drawn;
    }

    utils::Randomizer randomizer{77};
    // Every (min, max) pair passed to the float draw, in call order.
    std::vector<std::pair<float, float>> ranges;
    // Only the character handler and the silent network are real; the last three collaborators are
    // null.
    BerserkerTeleportSystem teleports{boost::make_shared<tolvek::CharacterHandler>(),
                                      boost::make_shared<SilentNetwork>(), nullptr, nullptr, nullptr};
};

TEST_F(Destinations, FiveSpawnPointsHaveNoTeleportPoint)
{
    EXPECT_EQ(draw(5, 4), std::vector<int>(4, BerserkerTeleportSystem::NO_DESTINATION));
}

// Indices below 5 are never chosen, so with six points index 5 is the only candidate and is given
// again every time.
TEST_F(Destinations, SixSpawnPointsAlwaysGiveTheOneTeleportPoint)
{
    EXPECT_EQ(draw(6, 4), std::vector<int>(4, 5));
}

// Only draws from the second on are checked; each must be 5 or 6 and differ from the one before,
// so the two alternate.
TEST_F(Destinations, SevenSpawnPointsAlternate)
{
    const std::vector<int> drawn = draw(7, 6);
    for (std::size_t i = 1; i < drawn.size(); ++i)
    {
        EXPECT_TRUE(drawn[i] == 5 || drawn[i] == 6) << drawn[i];
        EXPECT_NE(drawn[i], drawn[i - 1]);
    }
}

// With seed 77, 200 draws over indices 5 to 11 must reach both ends and never repeat back to back.
TEST_F(Destinations, NeverASurvivorsOrTheMonstersSpawnNorTheSameTwice)
{
    const std::vector<int> drawn = draw(12, 200);
    std::set<int> seen(drawn.begin(), drawn.end());
    EXPECT_EQ(*seen.begin(), 5);
    EXPECT_EQ(*seen.rbegin(), 11);
    for (std::size_t i = 1; i < drawn.size(); ++i)
        EXPECT_NE(drawn[i], drawn[i - 1]);
}

TEST_F(Destinations, WithoutAStageChoosingIsAnError)
{
    try
    {
        teleports.chooseDestination();
        FAIL() << "no stage, no destination";
    }
    catch (const std::runtime_error& error)
    {
        // The message is compared exactly as the system spells it.
        EXPECT_STREQ(error.what(), "Stage not initialized in BerserlerTeleportSystem");
    }
    // Loading and then unloading returns the system to the no-stage state, so choosing throws
    // again.
    teleports.onStageLoaded(false, spawnPoints(7));
    teleports.onStageUnloaded();
    EXPECT_THROW(teleports.chooseDestination(), std::runtime_error);
}

TEST_F(Destinations, TheAutomaticDelayDependsOnTheStage)
{
    teleports.nextAutomaticDelay();
    teleports.onStageLoaded(true, spawnPoints(7));
    teleports.nextAutomaticDelay();
    // The unload draws while the forest is still bound.
    teleports.onStageUnloaded();
    teleports.onStageLoaded(false, spawnPoints(7));
    teleports.nextAutomaticDelay();
    // Traced: no stage gives 40 to 100; the flag-true stage gives 25 to 45; the unload draws a
    // fourth range, still 25 to 45; the flag-false stage gives 40 to 100 again.
    const std::vector<std::pair<float, float>> expected{{40, 100}, {25, 45}, {25, 45}, {40, 100}};
    EXPECT_EQ(ranges, expected);
}

} // namespace
