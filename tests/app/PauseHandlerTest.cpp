/*
 * Checks the pause handler against the engine root's current state. Each case sets a state, builds
 * a fresh handler, may force it paused and sets it enabled or not, then calls pause or resume and
 * compares the state name and paused flag with the table. The root is the process-wide one, given
 * the five states in each set-up and shut down after.
 */
#include <string>

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "app/tolvek/PauseHandler.h"
#include "engine/world/core/Core.h"
#include "engine/world/core/CoreState.h"
#include "harness/RenderHarness.h"

namespace
{

// The process-wide engine root with the five application states.
class PauseHandlerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        harness::prepareRenderer();
        core->initialise("Ombrix", setup.folder(), harness::gameDataFolder());
        for (const char* name : {"Menu", "Pause", "Ingame", "Pregame", "Posgame"})
            core->addCoreState(boost::make_shared<core::CoreState>(name, true, true));
    }

    void TearDown() override { core->shutdown(); }

    // The state is set before a forced pause because that pause reads it. A fresh handler for each
    // case keeps one case's paused flag out of the next.
    void enter(const std::string& state, bool enabled, bool paused)
    {
        core->setCurrentState(state);
        handler = tolvek::PauseHandler();
        // A forced pause in a state other than "Ingame" only marks it paused.
        if (paused && state != "Ingame")
            handler.pause(true);
        handler.setEnabled(enabled);
    }

    harness::SetupFolder setup;
    boost::shared_ptr<core::Core> core = core::Core::getInstance();
    tolvek::PauseHandler handler;
};

TEST_F(PauseHandlerTest, PauseSwitchesOnlyARunningGame)
{
    // An enabled handler, or a forced pause, moves Ingame to Pause. Outside Ingame the state never
    // switches, but a forced pause, or an enabled handler in Posgame, still marks it paused.
    const struct
    {
        const char* state;
        bool enabled;
        bool force;
        const char* stateAfter;
        bool pausedAfter;
    } cases[] = {
        {"Ingame", true, false, "Pause", true},     {"Ingame", false, false, "Ingame", false},
        {"Ingame", false, true, "Pause", true},     {"Menu", false, false, "Menu", false},
        {"Menu", false, true, "Menu", true},        {"Pregame", false, true, "Pregame", true},
        {"Posgame", true, false, "Posgame", true},
    };
    for (const auto& c : cases)
    {
        enter(c.state, c.enabled, false);
        handler.pause(c.force);
        EXPECT_EQ(c.stateAfter, core->getCurrentStateName()) << c.state << c.enabled << c.force;
        EXPECT_EQ(c.pausedAfter, handler.isPaused()) << c.state << c.enabled << c.force;
    }
}

TEST_F(PauseHandlerTest, ResumeEntersTheGameFromPauseOrPregameOnly)
{
    // Every case starts paused. An enabled handler enters Ingame from Pause or Pregame and clears
    // the flag, and in Menu or Posgame it clears the flag with the state kept. A disabled handler
    // leaves Pause alone.
    const struct
    {
        const char* state;
        bool enabled;
        const char* stateAfter;
        bool pausedAfter;
    } cases[] = {
        {"Pause", true, "Ingame", false},   {"Pregame", true, "Ingame", false}, {"Menu", true, "Menu", false},
        {"Posgame", true, "Posgame", false}, {"Pause", false, "Pause", true},
    };
    for (const auto& c : cases)
    {
        enter(c.state, c.enabled, true);
        handler.resume();
        EXPECT_EQ(c.stateAfter, core->getCurrentStateName()) << c.state << c.enabled;
        EXPECT_EQ(c.pausedAfter, handler.isPaused()) << c.state << c.enabled;
    }
}

} // namespace
