// Hearing all four survivors at once awards "i_see_you" once, through the
// local Steam stand-in.

#include <boost/filesystem.hpp>
#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "characters/MonsterDoubles.h"
#include "engine/core/steam/LocalSteamApi.h"
#include "game/characters/CharacterHandler.h"
#include "game/characters/blind/BlindMonsterHearingSystem.h"
#include "game/characters/survivors/HumanHearingStage.h"

namespace
{

// Counts setAchievement calls before handing each one to the local implementation, so the test can
// tell one award from a repeated one.
class CountingSteam : public steam::LocalSteamApi
{
public:
    using LocalSteamApi::LocalSteamApi;
    bool setAchievement(const std::string& name) override
    {
        ++sets;
        return LocalSteamApi::setAchievement(name);
    }
    int sets = 0;
};

TEST(HearingAchievementTest, HearingAllFourTwiceAwardsTheAchievementOnce)
{
    // Each run gets its own temporary folder with a random suffix; it is removed after the inner
    // block has destroyed the steam object and the system.
    const boost::filesystem::path folder =
        boost::filesystem::temp_directory_path() / boost::filesystem::unique_path("ombrix-hearing-%%%%%%%%");
    boost::filesystem::create_directories(folder);
    {
        auto steam = boost::make_shared<CountingSteam>(folder.string(), 27);
        ASSERT_TRUE(steam->init());
        steam->requestCurrentStats();
        auto link = boost::make_shared<monster_doubles::FakeLink>();
        link->character = tolvek::BlindMonsterHearingSystem::BLIND_TYPE;
        auto stage = boost::make_shared<tolvek::HumanHearingStage>(boost::make_shared<tolvek::CharacterHandler>(),
                                                                   tolvek::HumanHearingStage::Sounds(), steam);
        tolvek::BlindMonsterHearingSystem system(link, stage);
        // Two full rounds hear all four survivors twice over, yet only one setAchievement call may
        // reach the steam object.
        for (int round = 0; round < 2; ++round)
            for (int type = 0; type < 4; ++type)
                system.hearHuman(type);
        bool achieved = false;
        EXPECT_TRUE(steam->getAchievement(tolvek::HearingStage::ACHIEVEMENT, achieved));
        EXPECT_TRUE(achieved);
        EXPECT_EQ(1, steam->sets);
        steam->shutdown();
    }
    boost::filesystem::remove_all(folder);
}

} // namespace
