// What each copy shows and plays of the Statue: its mode views, its figure,
// its music and its player's hints.

#include <string>
#include <vector>

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "engine/core/entities/Entity.h"
#include "game/characters/ActorViewComponent.h"
#include "game/characters/statue/LocalStatueComponents.h"
#include "game/characters/statue/PovComponent.h"
#include "game/characters/statue/StatueMessages.h"
#include "game/characters/statue/StatueMusicsAndSoundsComponent.h"
#include "game/characters/statue/StatueStateComponent.h"
#include "game/session/MessageSystem.h"
#include "harness/FakeSound.h"

namespace
{

using namespace tolvek;

using harness::FakeSound;

// Records what the components ask of the views: each mode's flag under the mode value it is called
// with, the figure, and whether the views were removed. Everything starts shown, so switching off
// is visible.
class FakeViews : public StatueViews
{
public:
    void setModeView(int mode, bool enabled) override { views[mode] = enabled; }
    void showFigure(bool shown) override { figure = shown; }
    void removeViews() override { removed = true; }
    bool views[3] = {true, true, true};
    bool figure = true;
    bool removed = false;
};

// Puts the point-of-view, state, view, music and message components on one entity with the key
// name "E". The texts from initialising are dropped, so each test sees only what its own steps
// produce.
class StatuePresentationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setMessageSink([this](const std::string& text) { texts.push_back(text); });
        sounds.statueMusic = statueMusic;
        sounds.killModeMusic = killMusic;
        sounds.survivorKillMusic = survivorKillMusic;
        sounds.snarl = snarl;
        sounds.near = nearSound;
        entity->addComponent(pov);
        entity->addComponent(state);
        entity->addComponent(boost::make_shared<ActorViewComponent>(views));
        entity->addComponent(boost::make_shared<StatueMusicsAndSoundsComponent>(sounds));
        entity->addComponent(boost::make_shared<LocalStatueMessagesComponent>([] { return std::string("E"); }));
        entity->initialise();
        texts.clear();
    }

    void TearDown() override { setMessageSink(MessageSink()); }

    // A mode change only reaches the views, sounds and texts on the next entity update.
    void setMode(int mode)
    {
        state->setMode(mode);
        entity->update(0.01f);
    }

    // Switches to the player's own eyes, lets the components react, and drops the texts that
    // switch produced.
    void ownPlayer()
    {
        pov->setPov(PovComponent::OWN_EYES);
        entity->update(0.01f);
        texts.clear();
    }

    std::vector<std::string> texts;
    boost::shared_ptr<FakeViews> views = boost::make_shared<FakeViews>();
    boost::shared_ptr<FakeSound> statueMusic = boost::make_shared<FakeSound>();
    boost::shared_ptr<FakeSound> killMusic = boost::make_shared<FakeSound>();
    boost::shared_ptr<FakeSound> survivorKillMusic = boost::make_shared<FakeSound>();
    boost::shared_ptr<FakeSound> snarl = boost::make_shared<FakeSound>();
    boost::shared_ptr<FakeSound> nearSound = boost::make_shared<FakeSound>();
    StatueSoundSet sounds;
    boost::shared_ptr<PovComponent> pov = boost::make_shared<PovComponent>();
    boost::shared_ptr<StatueStateComponent> state = boost::make_shared<StatueStateComponent>();
    boost::shared_ptr<entities::Entity> entity = boost::make_shared<entities::Entity>();
};

// Seen by others, the figure shows only in DESTROYER and no mode view is ever on.
TEST_F(StatuePresentationTest, OthersSeeTheFigureOnlyWhileItDestroysAndNoText)
{
    EXPECT_FALSE(views->figure);
    EXPECT_FALSE(views->views[0] || views->views[1] || views->views[2]);
    setMode(SEEKER);
    EXPECT_FALSE(views->figure);
    setMode(DESTROYER);
    EXPECT_TRUE(views->figure);
    setMode(TRAPPER);
    EXPECT_FALSE(views->figure);
    EXPECT_FALSE(views->views[0] || views->views[1] || views->views[2]);
    // The hints are the Statue player's; this entity has them, the texts of the views not.
    for (const std::string& text : texts)
        EXPECT_EQ(std::string::npos, text.find("Seek humans"));
}

// For its own player, SEEKER gives two objective texts, turns on only views[1] and shows the
// figure. Uninitialising turns that view off again and removes the views.
TEST_F(StatuePresentationTest, ItsPlayerSeesOneModeViewAndTheObjectiveOfEachMode)
{
    ownPlayer();
    setMode(SEEKER);
    EXPECT_EQ((std::vector<std::string>{"Seek humans to kill", "Find a prey to hunt"}), texts);
    EXPECT_FALSE(views->views[0]);
    EXPECT_TRUE(views->views[1]);
    EXPECT_FALSE(views->views[2]);
    EXPECT_TRUE(views->figure);
    entity->uninitialise();
    EXPECT_FALSE(views->views[1]);
    EXPECT_TRUE(views->removed);
}

// The phase-out hint comes with the first DESTROYER only. A second DESTROYER gives just the two
// mode texts. After a DestroyerEndedMessage, the next TRAPPER ends with the trapper hint.
TEST_F(StatuePresentationTest, TheKillHintComesAtTheFirstDestroyerAndAgainOnlyAfterItEnded)
{
    ownPlayer();
    setMode(DESTROYER);
    EXPECT_EQ("Press E to momentarily phase out of killing Mode!", texts.back());
    texts.clear();
    setMode(TRAPPER);
    setMode(DESTROYER);
    EXPECT_EQ((std::vector<std::string>{ActorViewComponent::TRAPPER_TEXT, ActorViewComponent::DESTROYER_TEXT}), texts);
    entity->addMessage(boost::make_shared<DestroyerEndedMessage>());
    setMode(TRAPPER);
    EXPECT_EQ(LocalStatueMessagesComponent::TRAPPER_HINT, texts.back());
}

// One row for the parameterised music test: a name for the test case, the point of view, the mode
// to end in, and whether each of the four sounds should then be playing.
struct MusicCase
{
    const char* name;
    int pov;
    int mode;
    bool statue;
    bool kill;
    bool survivorKill;
    bool near;
};

class StatueMusicTest : public StatuePresentationTest, public ::testing::WithParamInterface<MusicCase>
{
};

TEST_P(StatueMusicTest, EachModeHasItsMusicForThePlayerAndForTheOthers)
{
    const MusicCase& row = GetParam();
    pov->setPov(row.pov);
    setMode(TRAPPER);
    setMode(SEEKER);
    setMode(DESTROYER);
    // Going through all three modes first means each row checks what is left playing after mode
    // changes, not just the state it started in.
    setMode(row.mode);
    EXPECT_EQ(row.statue, statueMusic->playing);
    EXPECT_EQ(row.kill, killMusic->playing);
    EXPECT_EQ(row.survivorKill, survivorKillMusic->playing);
    EXPECT_EQ(row.near, nearSound->playing);
}

// Rows named Player use pov 0 and rows named Others use pov 1. The test name generator turns each
// row's name into its case name.
INSTANTIATE_TEST_SUITE_P(Modes, StatueMusicTest,
                         ::testing::Values(MusicCase{"PlayerTrapping", 0, TRAPPER, true, false, false, false},
                                           MusicCase{"PlayerDestroying", 0, DESTROYER, false, true, false, false},
                                           MusicCase{"OthersTrapping", 1, TRAPPER, false, false, false, false},
                                           MusicCase{"OthersDestroying", 1, DESTROYER, false, false, true, false}),
                         [](const ::testing::TestParamInfo<MusicCase>& info) { return info.param.name; });

// Others hear the near sound while the Statue seeks and its snarl once a transform starts.
// Uninitialising stops the near sound.
TEST_F(StatuePresentationTest, OthersHearTheStatueNearWhileItSeeksAndItsSnarlWhenItTransforms)
{
    setMode(SEEKER);
    EXPECT_TRUE(nearSound->playing);
    entity->addMessage(boost::make_shared<StartTransformMessage>());
    entity->update(0.01f);
    EXPECT_TRUE(snarl->playing);
    entity->uninitialise();
    EXPECT_FALSE(nearSound->playing);
}

TEST(StatueObjectViewTest, OnlyTrapsAndExitsStayVisible)
{
    // Every mask from 1 to 505 is checked: only 500 and 501 stay visible.
    for (int mask = 1; mask <= 505; ++mask)
        EXPECT_EQ(mask == 500 || mask == 501, LocalStatueObjectViewComponent::staysVisible(mask)) << mask;
}

} // namespace
