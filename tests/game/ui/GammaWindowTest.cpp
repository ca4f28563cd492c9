#include <limits>
#include <string>

#include <OgreCompositorChain.h>
#include <OgreCompositorManager.h>

#include "game/ui/GammaWindowHandler.h"
#include "game/ui/UiFixture.h"

namespace
{

class GammaWindowTest : public fixtures::UiFixture
{
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        gammaLayout = load("Gamma.layout");
        graphicsLayout = load("Graphics.layout");
    }
    void TearDown() override
    {
        handler.reset();
        // Two windows that opened each other hold each other.
        gammaLayout->setCaller(nullptr);
        graphicsLayout->setCaller(nullptr);
        UiFixture::TearDown();
    }

    void build()
    {
        handler.reset(new tolvek::GammaWindowHandler(gammaLayout, graphics->getPostProcessingSystem(), deferred,
                                                     settings));
    }
    MyGUI::ScrollBar* slider() const
    {
        return gammaLayout->findWidget("GammaScrollbar")->castType<MyGUI::ScrollBar>();
    }
    std::string text() const { return gammaLayout->findWidget("GammaTextbox")->castType<MyGUI::TextBox>()->getCaption(); }
    bool adjustmentInChain() const
    {
        Ogre::CompositorChain* chain = Ogre::CompositorManager::getSingleton().getCompositorChain(camera->getViewport());
        return chain->getCompositorPosition("GammaAdjustment") != Ogre::CompositorChain::NPOS;
    }

    boost::shared_ptr<gui::GuiLayout> gammaLayout;
    boost::shared_ptr<gui::GuiLayout> graphicsLayout;
    boost::shared_ptr<tolvek::GammaWindowHandler> handler;
};

TEST_F(GammaWindowTest, TheStoredGammaPlacesTheSliderTruncatedAndWithinItsRange)
{
    struct Case
    {
        float stored;
        size_t position;
        std::string text;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const Case& c : {Case{0.8f, 6, "0.8"}, Case{0.65f, 2, "0.65"}, Case{2.0f, 30, "2"}, Case{0.5f, 0, "0.5"},
                          Case{9.0f, 30, "9"}, Case{-1.0f, 0, "-1"}, Case{nan, 0, "nan"}})
    {
        settings->gamma = c.stored;
        build();
        EXPECT_EQ(slider()->getScrollPosition(), c.position) << c.stored;
        EXPECT_EQ(text(), c.text) << c.stored;
    }
    EXPECT_EQ(watch->writes(), 0);
}

TEST_F(GammaWindowTest, AMoveStoresTheGammaOfThePositionAndWritesOnce)
{
    build();
    struct Case
    {
        size_t position;
        float gamma;
        std::string text;
    };
    for (const Case& c : {Case{9, 0.95f, "0.95"}, Case{3, 0.65f, "0.65"}, Case{30, 2.0f, "2"}, Case{0, 0.5f, "0.5"}})
    {
        slider()->eventScrollChangePosition(slider(), c.position);
        EXPECT_EQ(settings->gamma, c.gamma) << c.position;
        EXPECT_EQ(text(), c.text);
        EXPECT_EQ(watch->writes(), 1);
        fixtures::GoldenSettings file;
        file.gamma = c.gamma;
        EXPECT_EQ(settingsFile(), file.bytes());
    }
    // 0.95 is kept as the float just below it, 0.65 likewise.
    EXPECT_LT(static_cast<double>(0.95f), 0.95);
    EXPECT_LT(static_cast<double>(0.65f), 0.65);
}

TEST_F(GammaWindowTest, ThePictureIsInTheChainOnlyWhileTheWindowShows)
{
    build();
    graphicsLayout->show();
    EXPECT_FALSE(adjustmentInChain());
    for (int round = 0; round < 2; ++round)
    {
        gammaLayout->showFrom(graphicsLayout, false);
        EXPECT_TRUE(adjustmentInChain());
        gammaLayout->hide(true);
        EXPECT_FALSE(adjustmentInChain());
        EXPECT_TRUE(graphicsLayout->isVisible());
    }
    // Hidden by something else than its own keys.
    gammaLayout->show();
    graphicsLayout->showFrom(gammaLayout, false);
    EXPECT_FALSE(adjustmentInChain());
}

} // namespace
