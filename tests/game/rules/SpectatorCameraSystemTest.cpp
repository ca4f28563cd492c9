// Watching the living survivors in turn after one's own death.

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>
#include <OgreCamera.h>

#include "engine/media/graphics/GraphicsSystem.h"
#include "engine/media/gui/MouseCursor.h"
#include "engine/world/old_entities/Actor.h"
#include "game/rules/SpectatorCameraSystem.h"
#include "game/session/Controls.h"
#include "game/session/TolvekSave.h"
#include "rules/RulesFixture.h"

namespace
{

// The key code the spectator is expected to switch on; OTHER_KEY is any other code, and the delay
// test expects it to cause no switch: four presses of this key plus one of OTHER_KEY leave 5
// switches, counting the delayed first one.
const int SPECTATE_KEY = 238;
const int OTHER_KEY = 239;

class SpectatorTest : public rules_test::RulesFixture
{
protected:
    void SetUp() override
    {
        RulesFixture::SetUp();
        // In play the pointer is hidden; shown, a window takes the clicks.
        gui::MouseCursor::getInstance()->hide();
        save->resetDefaults();
        spectator = boost::make_shared<tolvek::SpectatorCameraSystem>(
            characters, engine->getGraphicsSystem()->getCamera(), client, save);
        // switches counts each spectating signal, which in these tests is one per change of
        // followed survivor.
        spectator->connectSpectating([this] { ++switches; });
        stageHandler->connectStageLoaded(
            [this](boost::shared_ptr<tolvek::Stage> stage) { spectator->onStageLoaded(stage); });
        // Unloading forwards to stopSpectating, which the first test checks by expecting isActive
        // to be false after every unloadStage.
        stageHandler->connectStageUnloaded([this] { spectator->stopSpectating(); });
        hostSession();
    }

    void TearDown() override
    {
        // The spectator was built from the fixture's characters, camera, client and save, so it is
        // released before the fixture tears those down.
        spectator.reset();
        RulesFixture::TearDown();
    }

    // Survivors 0, 1 and 3, played by Ann, Bob and Dee.
    void threeSurvivors()
    {
        // Each type also serves as its player index; survivor 2 is left out, so the walk through
        // the survivors must skip it.
        for (auto type : {tolvek::SURVIVOR_0, tolvek::SURVIVOR_1, tolvek::SURVIVOR_3})
            addSurvivor(type, type);
    }

    // -1 stands for no target, so a test can check both before and after the first switch.
    int targetType() const { return spectator->getTarget() ? spectator->getTarget()->getType() : -1; }

    void press(int key = SPECTATE_KEY) { spectator->buttonPressed(key, 0, 0); }

    boost::shared_ptr<tolvek::TolvekSave> save = boost::make_shared<tolvek::TolvekSave>(setup.folder() + "/t.save");
    boost::shared_ptr<tolvek::SpectatorCameraSystem> spectator;
    int switches = 0;
};

TEST_F(SpectatorTest, AStageStartsSpectatingOnlyForAPlayerWithoutACharacter)
{
    struct Case
    {
        tolvek::CharacterType local;
        bool allowed;
        bool starts;
    };
    // Only the first row, a player without a character with spectators allowed, expects spectating
    // to start; a chosen survivor or the berserker never spectates.
    const Case cases[] = {
        {tolvek::RANDOM_CHARACTER, true, true},
        {tolvek::RANDOM_CHARACTER, false, false},
        {tolvek::SURVIVOR_2, true, false},
        {tolvek::BERSERKER, true, false},
    };
    for (const Case& one : cases)
    {
        settings->spectatorsAllowed = one.allowed;
        play(one.local);
        loadStage();
        EXPECT_EQ(one.starts, spectator->isActive()) << one.local << one.allowed;
        unloadStage();
        EXPECT_FALSE(spectator->isActive());
    }
}

TEST_F(SpectatorTest, TheFirstSwitchComesAfterTheDelayAndTheKeyWalksTheLivingWithWrap)
{
    loadStage();
    threeSurvivors();
    spectator->startSpectating(5.0f);
    // A second start while still waiting keeps the first delay: at 4.9 s nobody is followed, and
    // at 4.9 + 0.2 = 5.1 s the first survivor, Ann, is, although 0.5 s had long passed.
    spectator->startSpectating(0.5f);
    spectator->update(4.9f);
    EXPECT_EQ(-1, targetType());
    spectator->update(0.2f);
    EXPECT_EQ(tolvek::SURVIVOR_0, targetType());
    EXPECT_EQ(1, switches);
    EXPECT_EQ(std::vector<std::string>{"Spectating player Ann!"}, messages);

    // From Ann each press moves to the next living survivor, giving Bob, Dee, then Ann again after
    // the wrap, then Bob; so messages[1] is Bob and messages[2] is Dee.
    std::vector<int> order;
    for (int i = 0; i < 4; ++i)
    {
        press();
        order.push_back(targetType());
    }
    press(OTHER_KEY);
    EXPECT_EQ((std::vector<int>{tolvek::SURVIVOR_1, tolvek::SURVIVOR_3, tolvek::SURVIVOR_0, tolvek::SURVIVOR_1}),
              order);
    EXPECT_EQ(5, switches);
    EXPECT_EQ("Spectating player Dee!", messages[2]);

    // The camera rides on the followed survivor's head.
    frames(2);
    const Ogre::Vector3 eye = engine->getGraphicsSystem()->getCamera()->getDerivedPosition();
    const algebra::Vector3d body = spectator->getTarget()->getActor()->getPosition();
    EXPECT_LT((eye - Ogre::Vector3(body.getX(), body.getY(), body.getZ())).length(), 2.5f);
}

TEST_F(SpectatorTest, WhenTheFollowedSurvivorDiesOrLeavesTheNextPressStartsAgainFromTheFirst)
{
    loadStage();
    threeSurvivors();
    spectator->startSpectating(5.0f);
    // With no update the delay never ran out, so the first press picks Ann and the second picks
    // Bob.
    press();
    press();
    ASSERT_EQ(tolvek::SURVIVOR_1, targetType());
    death->kill(tolvek::SURVIVOR_1, true);
    messages.clear();

    press();
    EXPECT_EQ(tolvek::SURVIVOR_0, targetType());
    EXPECT_EQ(std::string("Spectating player Ann!"), messages.back());

    // Alone, the last one is followed again at every press.
    death->kill(tolvek::SURVIVOR_0, true);
    press();
    press();
    press();
    EXPECT_EQ(tolvek::SURVIVOR_3, targetType());
    EXPECT_EQ(std::string("Spectating player Dee!"), messages.back());
}

TEST_F(SpectatorTest, InTheLifeModeOnlyTheKeySwitches)
{
    settings->gameMode = tolvek::LIFE_MODE;
    loadStage();
    threeSurvivors();
    spectator->startSpectating(1.0f);
    // Ten seconds is far past the 1 s delay, yet in this mode no automatic switch happens.
    spectator->update(10);
    EXPECT_EQ(0, switches);
    press();
    EXPECT_EQ(tolvek::SURVIVOR_0, targetType());
}

TEST_F(SpectatorTest, ASurvivorNobodyPlaysIsNotFollowedAndStoppingEndsTheKey)
{
    loadStage();
    // -1 as the player leaves this survivor unplayed, so the press finds nobody to follow and
    // posts no message.
    addSurvivor(tolvek::SURVIVOR_2, -1);
    spectator->startSpectating(5.0f);
    press();
    EXPECT_EQ(-1, targetType());
    EXPECT_TRUE(messages.empty());

    addSurvivor(tolvek::SURVIVOR_0, 0);
    press();
    EXPECT_EQ(tolvek::SURVIVOR_0, targetType());
    spectator->stopSpectating();
    EXPECT_EQ(-1, targetType());
    // After stopping, a press no longer picks a target even though Ann is still alive.
    press();
    EXPECT_EQ(-1, targetType());
}

} // namespace
