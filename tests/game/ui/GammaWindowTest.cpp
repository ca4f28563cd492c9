/*
 * Tests the gamma window handler against the loaded gamma layout, the fixture's settings record
 * and the compositor chain of the camera's viewport. SetUp loads both the gamma and the graphics
 * layouts, and each test calls build() once the settings hold what it needs, because the handler
 * reads the stored gamma when it is made. The tests then move the slider or show and hide the
 * windows, and check the slider, its text, settings->gamma, the settings file and whether
 * "GammaAdjustment" is in the chain. One test renders frames to PNG files and compares the
 * brightness of sampled squares.
 */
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
        // The handler is released first, before the caller links are cut and the fixture tears
        // down what it was built from.
        handler.reset();
        // Two windows that opened each other hold each other.
        gammaLayout->setCaller(nullptr);
        graphicsLayout->setCaller(nullptr);
        UiFixture::TearDown();
    }

    void build()
    {
        // Calling this again replaces the previous handler, so a loop can rebuild from each new
        // stored gamma.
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
        // NPOS from getCompositorPosition means the chain holds no compositor of that name.
        return chain->getCompositorPosition("GammaAdjustment") != Ogre::CompositorChain::NPOS;
    }

    // A floor in the ambient light only, seen from above.
    void buildDarkFloor()
    {
        // With ambient light this low, the unlit floor renders close to black at the lowest gamma;
        // the test below expects it under 0.02.
        scene->setAmbientLight(Ogre::ColourValue(0.02f, 0.02f, 0.02f));
        Ogre::SceneNode* floor = scene->getRootSceneNode()->createChildSceneNode();
        floor->attachObject(scene->createEntity("floor", "cube.mesh"));
        floor->setScale(30, 0.1f, 20);
        // The small z offset keeps the view direction from lying exactly on the Y axis while the
        // camera looks straight down at the origin.
        Ogre::SceneNode* eye = scene->getRootSceneNode()->createChildSceneNode(Ogre::Vector3(0, 14, 0.01f));
        eye->attachObject(camera);
        eye->lookAt(Ogre::Vector3::ZERO, Ogre::Node::TS_WORLD);
    }

    // Rendered and kept beside the test program for a look.
    Ogre::Image render(const std::string& name)
    {
        // A frame is rendered first so the saved picture shows the current slider state.
        graphics->renderOneFrame();
        harness::writeWindowToPng(graphics->getRenderWindow(), name);
        return harness::loadPng(name);
    }

    // Mean brightness of a square around a point given in fractions of the picture.
    static float brightness(const Ogre::Image& image, float fx, float fy)
    {
        // The square is 9 by 9 pixels, so count ends at 81. For example, fx 0.1 on an
        // 800-pixel-wide picture gives cx 80 and samples columns 76 to 84.
        const int cx = int(fx * image.getWidth());
        const int cy = int(fy * image.getHeight());
        float sum = 0;
        int count = 0;
        for (int y = cy - 4; y <= cy + 4; ++y)
        {
            for (int x = cx - 4; x <= cx + 4; ++x)
            {
                const Ogre::ColourValue colour = image.getColourAt(x, y, 0);
                sum += (colour.r + colour.g + colour.b) / 3;
                ++count;
            }
        }
        return sum / count;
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
    // The cases imply steps of 0.05 from 0.5, truncated and clamped to 0..30: 0.8 gives 6, and
    // 0.65 gives 2 because 0.65f lies below 0.65. Too high, too low and NaN clamp to 30 or 0,
    // while the text still shows the stored value.
    for (const Case& c : {Case{0.8f, 6, "0.8"}, Case{0.65f, 2, "0.65"}, Case{2.0f, 30, "2"}, Case{0.5f, 0, "0.5"},
                          Case{9.0f, 30, "9"}, Case{-1.0f, 0, "-1"}, Case{nan, 0, "nan"}})
    {
        settings->gamma = c.stored;
        build();
        EXPECT_EQ(slider()->getScrollPosition(), c.position) << c.stored;
        EXPECT_EQ(text(), c.text) << c.stored;
    }
    // Building and reading the stored gamma never writes the settings file.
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
    // Each position maps to 0.5 + position × 0.05, for example 9 gives 0.95. writes() counts only
    // since its last call, so each move must write exactly once.
    for (const Case& c : {Case{9, 0.95f, "0.95"}, Case{3, 0.65f, "0.65"}, Case{30, 2.0f, "2"}, Case{0, 0.5f, "0.5"}})
    {
        slider()->eventScrollChangePosition(slider(), c.position);
        EXPECT_EQ(settings->gamma, c.gamma) << c.position;
        EXPECT_EQ(text(), c.text);
        EXPECT_EQ(watch->writes(), 1);
        fixtures::GoldenSettings file;
        file.gamma = c.gamma;
        // The whole file must equal the golden settings with only the gamma changed.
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
        // The loop runs twice to check that the compositor is added again after being removed.
        // Hiding with true leaves the graphics window shown.
        gammaLayout->showFrom(graphicsLayout, false);
        EXPECT_TRUE(adjustmentInChain());
        gammaLayout->hide(true);
        EXPECT_FALSE(adjustmentInChain());
        EXPECT_TRUE(graphicsLayout->isVisible());
    }
    // Hidden by something else than its own keys.
    gammaLayout->show();
    // Showing the graphics window from the gamma window hides the gamma window, and that must also
    // remove the adjustment.
    graphicsLayout->showFrom(gammaLayout, false);
    EXPECT_FALSE(adjustmentInChain());
}

} // namespace

namespace
{

TEST_F(GammaWindowTest, TheSliderBrightensTheSceneButNotTheCalibrationPicture)
{
    buildDarkFloor();
    build();
    gammaLayout->showFrom(graphicsLayout, false);
    slider()->setScrollPosition(0);
    // The position is set and the event fired separately, so the widget shows the position while
    // the handler reacts to the event.
    slider()->eventScrollChangePosition(slider(), 0);
    const Ogre::Image low = render("gamma-window-0.png");
    slider()->setScrollPosition(30);
    slider()->eventScrollChangePosition(slider(), 30);
    const Ogre::Image high = render("gamma-window-30.png");

    // The floor beside the window, and a middle grey step of the picture.
    EXPECT_LT(brightness(low, 0.1f, 0.8f), 0.02f);
    EXPECT_GT(brightness(high, 0.1f, 0.8f), 0.1f);
    const float pictureLow = brightness(low, 0.525f, 0.25f);
    EXPECT_GT(pictureLow, 0.3f);
    EXPECT_NEAR(brightness(high, 0.525f, 0.25f), pictureLow, 0.02f);
}

} // namespace

namespace
{

TEST_F(GammaWindowTest, AMissingPictureCompositorIsANamedError)
{
    build();
    // The compositor is removed after build, so only showing the window finds it missing.
    Ogre::CompositorManager::getSingleton().remove("GammaAdjustment", Ogre::RGN_DEFAULT);
    try
    {
        gammaLayout->show();
        FAIL() << "shown without its picture";
    }
    catch (const std::runtime_error& error)
    {
        EXPECT_NE(std::string(error.what()).find("\"GammaAdjustment\""), std::string::npos) << error.what();
    }
    // The failed show must leave nothing in the chain, and the window is then closed.
    EXPECT_FALSE(adjustmentInChain());
    gammaLayout->hide(false);
}

} // namespace
