/*
 * Checks GraphicsOptions and PostProcessingSystem against a real window. Each test gets a fresh
 * setup folder and a GraphicsSystem started in it, then works through the options object and the
 * render window taken from it. savedConfiguration reads setup.cfg back from that folder, so a test
 * can see what each setter wrote. The compositor test looks at the viewport's compositor chain
 * through the Ogre compositor manager.
 */
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <Ogre.h>
#include <OgreCompositionTargetPass.h>
#include <OgreCompositionTechnique.h>
#include <OgreCompositorLogic.h>
#include <OgreCompositorManager.h>
#include <OgreCustomCompositionPass.h>

#include "engine/media/graphics/GraphicsOptions.h"
#include "engine/media/graphics/GraphicsSystem.h"
#include "engine/media/graphics/PostProcessingSystem.h"
#include "harness/RenderHarness.h"

namespace
{

// Each pair is one width and height notification, in arrival order.
typedef std::vector<std::pair<int, int>> Sizes;

std::string savedConfiguration(const harness::SetupFolder& setup)
{
    // A missing file leaves the stream empty, so the result is an empty string rather than an
    // error.
    std::ifstream input(setup.file("setup.cfg"));
    std::stringstream text;
    text << input.rdbuf();
    return text.str();
}

class NoPass : public Ogre::CustomCompositionPass
{
public:
    // Returns no operation; the class exists only to be registered and looked up again, and is
    // never run here.
    Ogre::CompositorInstance::RenderSystemOperation* createOperation(Ogre::CompositorInstance*,
                                                                     const Ogre::CompositionPass*) override
    {
        return nullptr;
    }
};

// Each test opens the window once and checks the options against it.
class GraphicsOptionsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        harness::prepareRenderer();
        graphics.reset(new graphics::GraphicsSystem("Ombrix", setup.folder()));
        options = graphics->getOptions();
        window = graphics->getRenderWindow();
    }

    harness::SetupFolder setup;
    std::unique_ptr<graphics::GraphicsSystem> graphics;
    boost::shared_ptr<graphics::GraphicsOptions> options;
    Ogre::RenderWindow* window = nullptr;
};

} // namespace

TEST_F(GraphicsOptionsTest, ANewVideoModeResizesTheWindowSignalsAndIsSaved)
{
    Sizes first;
    Sizes second;
    options->connectResolutionChanged([&first](int width, int height) { first.emplace_back(width, height); });
    const std::pair<int, int> start(window->getWidth(), window->getHeight());
    EXPECT_EQ(first, Sizes({start})) << "a new slot hears the current size at once";
    options->connectResolutionChanged([&second](int width, int height) { second.emplace_back(width, height); });
    EXPECT_EQ(first, Sizes({start, start})) << "and so do the slots connected before";

    options->setVideoMode(options->getOption("Video Mode"));
    EXPECT_EQ(second.size(), 1u) << "the current mode changes nothing";

    // A new mode notifies every slot, is stored as the option string, is written to setup.cfg and
    // resizes the window, which stays windowed.
    options->setVideoMode("1200 x 700");
    EXPECT_EQ(second.back(), std::make_pair(1200, 700));
    EXPECT_EQ(first.back(), std::make_pair(1200, 700));
    EXPECT_EQ(options->getOption("Video Mode"), "1200 x 700");
    EXPECT_NE(savedConfiguration(setup).find("Video Mode=1200 x 700"), std::string::npos);
    EXPECT_FALSE(window->isFullScreen());
    EXPECT_EQ(window->getWidth(), 1200u);
    EXPECT_EQ(window->getHeight(), 700u);
}

TEST_F(GraphicsOptionsTest, SwitchesOnlyForTheExactWordYesAndSavesEveryChange)
{
    // Lower-case yes is stored as the option text but does not switch to full screen.
    options->setFullScreen("yes");
    EXPECT_FALSE(window->isFullScreen());
    EXPECT_EQ(options->getOption("Full Screen"), "yes");

    // Each VSync change is written to setup.cfg straight away, before the system shuts down.
    options->setVSync("No");
    EXPECT_FALSE(window->isVSyncEnabled());
    EXPECT_NE(savedConfiguration(setup).find("VSync=No"), std::string::npos);
    options->setVSync("Yes");
    EXPECT_TRUE(window->isVSyncEnabled());
    EXPECT_NE(savedConfiguration(setup).find("VSync=Yes"), std::string::npos);

    // An unknown option name gives an empty string rather than an error.
    EXPECT_EQ(options->getOption("No Such Option"), "");
    // The one mode Xvfb offers is wider than 1000 pixels and lists no colour depth.
    const auto modes = options->getVideoModes();
    ASSERT_EQ(modes->size(), 1u);
    EXPECT_EQ(modes->front(), options->getOption("Video Mode"));
}

TEST_F(GraphicsOptionsTest, CompositorsJoinTheEndOfTheChainDisabled)
{
    Ogre::CompositorManager& compositors = Ogre::CompositorManager::getSingleton();
    // The compositor is built in code with one technique whose output pass takes the previous
    // result, so it passes the image through and needs no script.
    Ogre::CompositorPtr compositor = compositors.create("PassThrough", Ogre::RGN_DEFAULT);
    compositor->createTechnique()->getOutputTargetPass()->setInputMode(Ogre::CompositionTargetPass::IM_PREVIOUS);
    const auto postProcessing = graphics->getPostProcessingSystem();
    Ogre::Viewport* viewport = graphics->getCamera()->getViewport();

    // addCompositor puts the instance last in the viewport's chain and leaves it disabled.
    Ogre::CompositorInstance* instance = postProcessing->addCompositor("PassThrough");
    ASSERT_NE(instance, nullptr);
    EXPECT_FALSE(instance->getEnabled());
    Ogre::CompositorChain* chain = compositors.getCompositorChain(viewport);
    EXPECT_EQ(chain->getCompositor(chain->getNumCompositors() - 1), instance);
    postProcessing->removeCompositor("PassThrough");
    // Removal by name leaves the chain empty, so the added instance was its only member.
    EXPECT_EQ(chain->getNumCompositors(), 0u);

    // An unknown compositor name makes addCompositor throw std::runtime_error.
    EXPECT_THROW(postProcessing->addCompositor("NoSuchCompositor"), std::runtime_error);

    Ogre::CompositorLogic logic;
    NoPass pass;
    // Registration passes the objects on by pointer, and the compositor manager hands back the
    // same pointers.
    postProcessing->registerCompositorLogic("TestLogic", &logic);
    postProcessing->registerCustomCompositionPass("TestPass", &pass);
    EXPECT_EQ(compositors.getCompositorLogic("TestLogic"), &logic);
    EXPECT_EQ(compositors.getCustomCompositionPass("TestPass"), &pass);
}
