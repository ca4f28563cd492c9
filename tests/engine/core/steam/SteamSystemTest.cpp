/*
 * Tests SteamSystem against RecordingSteamApi, which reports a logged-on user of app 7 with fixed
 * values (kills 12, distance 2.9, achievement "old" set) and logs requests, integer sets,
 * achievements and stores as text. The fixture registers three stats and two achievements and then
 * clears the log, and receive() simulates the notification that values arrived. A NoSteamApi run
 * checks that the calls shown fail or return zero when there is no Steam.
 */
#include <string>
#include <vector>

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "engine/core/steam/LocalSteamApi.h"
#include "engine/core/steam/NoSteamApi.h"
#include "engine/core/steam/SteamSystem.h"

namespace
{

// A logged-on Steam client that records what the game sends it.
class RecordingSteamApi : public steam::NoSteamApi
{
public:
    bool init() override { return true; }
    bool hasUser() const override { return true; }
    bool isLoggedOn() const override { return true; }
    steam::SteamId getSteamId() const override { return steam::LocalSteamApi::userId(42); }
    std::uint32_t getAppId() const override { return 7; }

    bool requestCurrentStats() override
    {
        calls.push_back("request");
        return true;
    }
    bool getStat(const std::string& name, std::int32_t& value) override
    {
        value = name == "kills" ? 12 : 0;
        return true;
    }
    bool getStat(const std::string& name, float& value) override
    {
        // Any float name other than distance reads 0.5, so the average rate also gets a value.
        value = name == "distance" ? 2.9f : 0.5f;
        return true;
    }
    bool setStat(const std::string& name, std::int32_t value) override
    {
        calls.push_back("set " + name + " " + std::to_string(value));
        return true;
    }
    bool getAchievement(const std::string& name, bool& achieved) override
    {
        achieved = name == "old";
        return true;
    }
    bool setAchievement(const std::string& name) override
    {
        calls.push_back("achieve " + name);
        return true;
    }
    bool storeStats() override
    {
        calls.push_back("store");
        return true;
    }

    std::vector<std::string> calls;
};

class SteamSystemTest : public ::testing::Test
{
protected:
    // api is declared before system, so it is built first and system receives a live pointer.
    SteamSystemTest() : api(boost::make_shared<RecordingSteamApi>()), system(api)
    {
        system.addStat("kills", steam::SteamStat::INT);
        system.addStat("distance", steam::SteamStat::FLOAT);
        system.addStat("rate", steam::SteamStat::AVERAGE_RATE);
        system.addAchievement("first");
        system.addAchievement("old");
        // Whatever registration sent to the api is cleared, so each test sees only its own calls.
        api->calls.clear();
    }

    // App id 7 matches getAppId and RESULT_OK marks success; the following tests show that both
    // are needed for the values to be taken.
    void receive() { system.onUserStatsReceived(steam::UserStatsReceived{7, steam::RESULT_OK}); }

    boost::shared_ptr<RecordingSteamApi> api;
    steam::SteamSystem system;
};

} // namespace

TEST(SteamSystemWithoutSteam, RunsWithNothingToTalkTo)
{
    steam::SteamSystem system(boost::make_shared<steam::NoSteamApi>());
    system.addStat("kills", steam::SteamStat::INT);
    system.addAchievement("first");
    EXPECT_FALSE(system.hasUser());
    EXPECT_FALSE(system.getSteamId().isValid());
    EXPECT_EQ(system.getSteamId().toUint64(), 0u);
    EXPECT_FALSE(system.setStat("kills", 3));
    EXPECT_FALSE(system.setAchievement("first"));
    EXPECT_FALSE(system.storeStats());
    EXPECT_EQ(system.getStat("kills"), 0);
}

TEST_F(SteamSystemTest, NothingIsSetBeforeTheValuesArrive)
{
    EXPECT_FALSE(system.setStat("kills", 3));
    EXPECT_FALSE(system.setAchievement("first"));
    EXPECT_TRUE(api->calls.empty());
}

TEST_F(SteamSystemTest, NotificationsForAnotherGameOrAFailureChangeNothing)
{
    system.onUserStatsReceived(steam::UserStatsReceived{8, steam::RESULT_OK});
    // Result 2 is not RESULT_OK, so this arrival is ignored as well.
    system.onUserStatsReceived(steam::UserStatsReceived{7, 2});
    EXPECT_EQ(system.getStat("kills"), 0);
    EXPECT_FALSE(system.setStat("kills", 3));
}

TEST_F(SteamSystemTest, ArrivedValuesAreReadAndFloatsTruncate)
{
    receive();
    EXPECT_EQ(system.getStat("kills"), 12);
    // distance arrives as 2.9 and is read back as the integer 2.
    EXPECT_EQ(system.getStat("distance"), 2);
    // Unknown names read 0 rather than failing.
    EXPECT_EQ(system.getStat("never registered"), 0);
    EXPECT_TRUE(system.isAchievementSet("old"));
    EXPECT_FALSE(system.isAchievementSet("first"));
}

TEST_F(SteamSystemTest, SettersSendOnlyRegisteredNames)
{
    receive();
    EXPECT_FALSE(system.setStat("unknown", 1));
    EXPECT_FALSE(system.setStat("rate", 1)) << "average rates are not set directly";
    EXPECT_TRUE(api->calls.empty());

    EXPECT_TRUE(system.setStat("kills", 13));
    // A successful set sends the value and then stores it, and the local copy follows at once.
    EXPECT_EQ(api->calls, (std::vector<std::string>{"set kills 13", "store"}));
    EXPECT_EQ(system.getStat("kills"), 13);
}

TEST_F(SteamSystemTest, AnAchievementSetTwiceIsSentTwice)
{
    receive();
    EXPECT_TRUE(system.setAchievement("first"));
    EXPECT_TRUE(system.isAchievementSet("first"));
    // There is no check for an achievement that is already set, so the second call sends and
    // stores again.
    EXPECT_TRUE(system.setAchievement("first"));
    EXPECT_EQ(api->calls,
              (std::vector<std::string>{"achieve first", "store", "achieve first", "store"}));
    EXPECT_FALSE(system.setAchievement("unknown"));
}
