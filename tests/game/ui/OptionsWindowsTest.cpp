/*
 * Tests the options windows and the settings windows they open, all on real layouts. The fixture
 * loads every layout into a map and registers one input handler per window in a fixed order.
 * Windows chain through showFrom, so each knows the one to return to. The tests check that escape,
 * the return binding and each Back button walk that chain one window at a time, that every option
 * button opens its window, and that each window renders. TearDown removes the handlers from input
 * and clears every caller, since layouts would otherwise keep pointing at each other.
 */
#include <map>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>

#include "game/ui/ConnectionWindowHandler.h"
#include "game/ui/ControlsWindowHandler.h"
#include "game/ui/GammaWindowHandler.h"
#include "game/ui/GraphicsWindowHandler.h"
#include "game/ui/OptionsWindowHandler.h"
#include "game/ui/UiFixture.h"

namespace
{

// The options windows and the settings windows they open, registered as the
// entry registers them: the options before graphics and gamma, those before
// controls and connection.
class OptionsWindowsTest : public fixtures::UiFixture
{
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        for (const char* name : {"Login.layout", "Warning.layout", "Options.layout", "OptionsIngame.layout",
                                 "Graphics.layout", "Gamma.layout", "Sound.layout", "Controls.layout",
                                 "_Profile.layout", "Connection.layout"})
            layouts[name] = load(name);
        // Built before the graphics handler, which takes it.
        particles.reset(new tolvek::ParticleFxHandler(scene, settings));
        // The main options handler also takes the profile layout. The in-game one built next does
        // not, and its layout has no profile button.
        add(boost::make_shared<tolvek::OptionsWindowHandler>(
            layouts["Options.layout"], layouts["Graphics.layout"], layouts["Sound.layout"],
            layouts["Controls.layout"], layouts["_Profile.layout"], layouts["Connection.layout"], settings));
        add(boost::make_shared<tolvek::OptionsWindowHandler>(
            layouts["OptionsIngame.layout"], layouts["Graphics.layout"], layouts["Sound.layout"],
            layouts["Controls.layout"], layouts["Connection.layout"], settings));
        add(boost::make_shared<tolvek::GraphicsWindowHandler>(layouts["Graphics.layout"], layouts["Gamma.layout"],
                                                              graphics->getOptions(), deferred, scene, particles,
                                                              settings));
        add(boost::make_shared<tolvek::GammaWindowHandler>(layouts["Gamma.layout"],
                                                           graphics->getPostProcessingSystem(), deferred, settings));
        add(boost::make_shared<tolvek::ControlsWindowHandler>(layouts["Controls.layout"], settings,
                                                              input->createButtonTranslator(), guiSystem));
        add(boost::make_shared<tolvek::ConnectionWindowHandler>(layouts["Connection.layout"], settings));
    }
    // Handlers are removed from input before the layouts are released, and callers set by showFrom
    // are cleared, so no layout points at another.
    void TearDown() override
    {
        for (const auto& handler : handlers)
            input->removeInputHandler(handler);
        handlers.clear();
        for (auto& entry : layouts)
            entry.second->setCaller(nullptr);
        UiFixture::TearDown();
    }

    // The vector keeps each handler alive; registration order follows the order of add calls.
    void add(boost::shared_ptr<input::InputHandler> handler)
    {
        handlers.push_back(handler);
        input->addInputHandler(handler);
    }
    // Names come back in the map's sorted order. Comparing with a one-element vector therefore
    // proves that exactly that window, and no other, is visible.
    std::vector<std::string> visible() const
    {
        std::vector<std::string> names;
        for (const auto& entry : layouts)
        {
            if (entry.second->isVisible())
                names.push_back(entry.first);
        }
        return names;
    }
    void clickIn(const std::string& layout, const std::string& widget)
    {
        click(layouts[layout]->findWidget(widget));
    }

    std::map<std::string, boost::shared_ptr<gui::GuiLayout>> layouts;
    boost::shared_ptr<tolvek::ParticleFxHandler> particles;
    std::vector<boost::shared_ptr<input::InputHandler>> handlers;
};

TEST_F(OptionsWindowsTest, EscapeClosesOneWindowPerPressBackToTheOneThatOpenedTheOptions)
{
    layouts["Login.layout"]->show();
    layouts["Options.layout"]->showFrom(layouts["Login.layout"], false);
    clickIn("Options.layout", "GraphicsButton");
    clickIn("Graphics.layout", "GammaButton");
    EXPECT_EQ(visible(), std::vector<std::string>{"Gamma.layout"});
    // Each escape closes only the top window, walking back from gamma to graphics, to options, to
    // login.
    for (const char* shown : {"Graphics.layout", "Options.layout", "Login.layout"})
    {
        tapKey(OIS::KC_ESCAPE);
        EXPECT_EQ(visible(), std::vector<std::string>{shown});
    }
    // Login has no handler that closes it, so a further escape leaves it shown.
    tapKey(OIS::KC_ESCAPE);
    EXPECT_EQ(visible(), std::vector<std::string>{"Login.layout"});
}

TEST_F(OptionsWindowsTest, EveryButtonOpensItsWindowAndBackComesHome)
{
    struct Case
    {
        std::string options;
        std::string button;
        std::string target;
    };
    for (const Case& c : {Case{"Options.layout", "GraphicsButton", "Graphics.layout"},
                          Case{"Options.layout", "ControlsButton", "Controls.layout"},
                          Case{"Options.layout", "ConnectionButton", "Connection.layout"},
                          Case{"OptionsIngame.layout", "GraphicsButton", "Graphics.layout"},
                          Case{"OptionsIngame.layout", "ControlsButton", "Controls.layout"},
                          Case{"OptionsIngame.layout", "ConnectionButton", "Connection.layout"}})
    {
        // The in-game options open from the pause window, which stands in here.
        const std::string caller = c.options == "Options.layout" ? "Login.layout" : "Warning.layout";
        layouts[caller]->show();
        layouts[c.options]->showFrom(layouts[caller], false);
        clickIn(c.options, c.button);
        EXPECT_EQ(visible(), std::vector<std::string>{c.target}) << c.options << " " << c.button;
        clickIn(c.target, "BackButton");
        EXPECT_EQ(visible(), std::vector<std::string>{c.options});
        clickIn(c.options, "BackButton");
        EXPECT_EQ(visible(), std::vector<std::string>{caller});
        // Hidden so the next case starts with no window showing.
        layouts[caller]->hide(false);
    }
    // findWidget throws std::runtime_error for a name the layout lacks.
    EXPECT_THROW(layouts["OptionsIngame.layout"]->findWidget("ProfileButton"), std::runtime_error);
}

TEST_F(OptionsWindowsTest, TheReturnBindingClosesTooAndIsReadAtEachPress)
{
    layouts["Login.layout"]->show();
    layouts["Options.layout"]->showFrom(layouts["Login.layout"], false);
    // Before the binding is set, the key does nothing.
    tapKey(OIS::KC_BACK);
    EXPECT_TRUE(layouts["Options.layout"]->isVisible());
    // Changed after the windows were built; the next press uses it, so the binding is read at each
    // press.
    settings->controls->guiReturn = OIS::KC_BACK;
    tapKey(OIS::KC_BACK);
    EXPECT_EQ(visible(), std::vector<std::string>{"Login.layout"});
}

} // namespace

namespace
{

TEST_F(OptionsWindowsTest, EveryWindowShowsItsWidgetsAndIsKeptAsAPicture)
{
    // Set before the windows are shown, so the connection window renders with the fixed-port
    // option on.
    settings->useFixedPort = true;
    for (const char* name : {"Options.layout", "OptionsIngame.layout", "Graphics.layout", "Gamma.layout",
                             "Controls.layout", "Connection.layout"})
    {
        layouts[name]->show();
        if (std::string(name) == "Controls.layout")
            clickIn(name, "SpectateNextButton"); // the longest caption
        graphics->renderOneFrame();
        const std::string file = "window-" + std::string(name) + ".png";
        harness::writeWindowToPng(graphics->getRenderWindow(), file);
        // More than 10000 pixels brighter than 0.1 shows that the window actually drew.
        EXPECT_GT(harness::countLitPixels(harness::loadPng(file), 0.1f), 10000u) << name;
        layouts[name]->hide(false);
    }
}

} // namespace
