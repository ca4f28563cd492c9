// The options windows in the real program: opened from the login window and
// from the title window, driven through the X test extension at the widgets'
// rectangles read from the layout files, their changes kept over a restart.

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <boost/filesystem.hpp>
#include <gtest/gtest.h>
#include <OISKeyboard.h>
#include <X11/keysym.h>

#include "app/LayoutRectangles.h"
#include "app/ProgramRun.h"
#include "game/session/TolvekSave.h"

namespace fs = boost::filesystem;
using program_test::PrivateDisplay;
using program_test::ProgramRun;
using program_test::readFile;
using program_test::Rectangle;
using program_test::changedPixels;
using program_test::waitFor;

namespace options_program_test
{


const double START_SECONDS = 90;
const double ANSWER_SECONDS = 30;
const int FIXED_PORT = 56001;

const std::string NAME = "tester_one";
const std::string PASSWORD = "correct horse";

Rectangle at(const std::string& layout, const std::string& widget)
{
    return program_test::widgetRectangle(std::string(OMBRIX_GAME_DATA) + "/GUI/" + layout, widget);
}

// Where only the graphics window is drawn, the middle of the options window
// and the gamma window: together they tell which of the three is shown.
const std::vector<Rectangle> WINDOW_AREAS = {{383, 166, 140, 436}, {553, 250, 300, 300}, {383, 600, 600, 160}};
// The plain strip left of the options window's buttons, where nothing but the
// pointer changes the picture.
const int STRIP_X = 528;
const int STRIP_Y = 420;
// A drop-down list's rows and the frame above its first row, as the list's
// skin draws them; the FXAA box offers six qualities.
const int LIST_ROW = 22;
const int LIST_BORDER = 2;
const int FXAA_ITEMS = 6;
// Inside the gamma window's calibration picture; around it the menu's
// background scene shows, which the gamma does change.
const Rectangle PICTURE_AREA{420, 120, 526, 290};

class OptionsProgramTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fs::create_directories(work);
        fs::create_directories(programData);
        fs::create_symlink(OMBRIX_GAME_DATA, work / "OmbrixData");
        masterPort = program_test::startMasterOnAccounts(master, folder, {{NAME, "tester.one@example.org", PASSWORD}});
        ASSERT_NE(-1, masterPort) << masterOutput();
    }

    void TearDown() override
    {
        run.reset();
        master.reset();
        fs::remove_all(folder);
    }

    void start()
    {
        run.reset();
        run.reset(new ProgramRun(work, {"PROGRAMDATA=" + programData.string(), "DISPLAY=" + display.name(),
                                        "OMBRIX_MASTER_HOST=127.0.0.1",
                                        "OMBRIX_MASTER_PORT=" + std::to_string(masterPort), "OMBRIX_UPNP=0",
                                        "LP_NUM_THREADS=1"}));
    }

    void stop()
    {
        run->terminate();
        EXPECT_EQ(0, run->waitForExit(30)) << console();
    }

    // A window is usable when its button is lit.
    bool lit(const Rectangle& button)
    {
        return display.brightness(button.left + 4, button.top + 4, 20, button.height - 8) > 40;
    }
    bool waitUntilLit(const std::string& layout, const std::string& button)
    {
        const Rectangle face = at(layout, button);
        return waitFor(START_SECONDS, [&] { return lit(face) || !run->isRunning(); }) && run->isRunning();
    }
    double brightness(const Rectangle& area)
    {
        return display.brightness(area.left, area.top, area.width, area.height);
    }
    // With the pointer away in a corner: neither it nor a lit button changes the picture.
    std::vector<double> windowPicture()
    {
        display.moveTo(1360, 4);
        std::vector<double> picture;
        for (const Rectangle& area : WINDOW_AREAS)
            picture.push_back(brightness(area));
        return picture;
    }
    // The picture once a window's fading in or out is over: two in a row alike.
    std::vector<double> settledPicture()
    {
        std::vector<double> last = windowPicture();
        waitFor(10, [&] {
            const std::vector<double> now = windowPicture();
            const bool settled = difference(now, last) < 0.5;
            last = now;
            return settled;
        });
        return last;
    }
    // The picture of a window opened over another: its back button can sit
    // where the other's was, so it is known by a picture unlike the other's.
    std::vector<double> newPicture(const std::vector<double>& before)
    {
        waitFor(10, [&] { return difference(windowPicture(), before) > 3.0; });
        return settledPicture();
    }
    // The largest difference of two pictures in any of the areas.
    static double difference(const std::vector<double>& one, const std::vector<double>& other)
    {
        double largest = 0;
        for (std::size_t i = 0; i < one.size(); ++i)
            largest = std::max(largest, std::fabs(one[i] - other[i]));
        return largest;
    }

    std::vector<unsigned char> pixels(const Rectangle& area)
    {
        return display.pixels(area.left, area.top, area.width, area.height);
    }
    // The pixels around the point that change when the mouse comes there from
    // a corner: the pointer drawn.
    int pointerPixels(int x, int y)
    {
        const Rectangle around{x - 8, y - 8, 40, 40};
        display.moveTo(1360, 4);
        std::vector<unsigned char> away = pixels(around);
        waitFor(5, [&] {
            const std::vector<unsigned char> now = pixels(around);
            const bool settled = now == away;
            away = now;
            return settled;
        });
        display.moveTo(x, y);
        int changed = 0;
        waitFor(5, [&] { return (changed = changedPixels(away, pixels(around))) > 20; });
        return changed;
    }

    void click(const Rectangle& widget)
    {
        display.moveTo(widget.centreX(), widget.centreY());
        display.pressButton();
    }
    void click(const std::string& layout, const std::string& widget) { click(at(layout, widget)); }

    // Opens a window with a button of the one shown and waits for it.
    void open(const std::string& fromLayout, const std::string& button, const std::string& layout)
    {
        click(fromLayout, button);
        const bool opened = waitUntilLit(layout, "BackButton");
        if (!opened && run->isRunning())
            keepScreenshot("options-not-opened-" + layout + ".png");
        ASSERT_TRUE(opened) << layout << console();
    }

    // The gamma slider's thumb dragged from the stored gamma to the very end
    // of its bar on one side, until the settings file has that end's gamma; a
    // press read in a slow frame can miss the thumb, so it is tried again.
    bool dragGamma(bool toRight)
    {
        const Rectangle bar = at("Gamma.layout", "GammaScrollbar");
        const int thumb = 16; // the skin's least thumb, wider than a 31st of the bar
        const float end = toRight ? 2.0f : 0.5f;
        for (int attempt = 0; attempt < 3; ++attempt)
        {
            float gamma = 0;
            waitForSettings([&](const tolvek::TolvekSave& saved) { return (gamma = saved.gamma) > 0; });
            const int position = static_cast<int>(std::lround((gamma - 0.5) * 20));
            display.moveTo(bar.left + thumb / 2 + (bar.width - thumb) * position / 30, bar.centreY());
            display.dragTo(toRight ? bar.left + bar.width + 40 : bar.left - 40, bar.centreY());
            if (waitForSettings([&](const tolvek::TolvekSave& saved) { return saved.gamma == end; }))
                return true;
        }
        return false;
    }

    // Print-screen saves the window; the picture is kept beside the tests.
    void keepScreenshot(const std::string& keptName)
    {
        const fs::path shots = programData / "Ombrix" / "Screenshots";
        display.pressKey(XK_Print);
        ASSERT_TRUE(waitFor(10, [&] { return !pictures(shots).empty(); }));
        const fs::path newest = pictures(shots).front();
        ASSERT_TRUE(waitFor(5, [&] { return readFile(newest).find("IEND") != std::string::npos; }));
        fs::copy_file(newest, fs::current_path() / keptName, fs::copy_option::overwrite_if_exists);
        fs::remove(newest);
    }
    static std::vector<fs::path> pictures(const fs::path& shots)
    {
        std::vector<fs::path> found;
        if (fs::is_directory(shots))
            for (const auto& entry : fs::directory_iterator(shots))
                found.push_back(entry.path());
        return found;
    }

    // Waits for the settings file to satisfy the condition.
    template <class Condition>
    bool waitForSettings(Condition condition)
    {
        return waitFor(10, [&] {
            tolvek::TolvekSave saved((programData / "Ombrix" / "Save").string() + tolvek::TolvekSave::FILE_NAME);
            saved.load();
            return condition(saved);
        });
    }

    std::string settingsText()
    {
        tolvek::TolvekSave saved((programData / "Ombrix" / "Save").string() + tolvek::TolvekSave::FILE_NAME);
        saved.load();
        return "fxaa " + std::to_string(saved.fxaaLevel) + ", grain " + std::to_string(saved.filmGrain) + ", run " +
               std::to_string(saved.controls->run) + ", fixed " + std::to_string(saved.useFixedPort) + " " +
               std::to_string(saved.fixedPort) + ", gamma " + std::to_string(saved.gamma);
    }

    std::string setupFile() const { return readFile(programData / "Ombrix" / "Setup" / "setup.cfg"); }
    std::string console() const { return readFile(work / "console.txt") + readFile(work / "Ombrix.log"); }
    std::string masterOutput() const { return readFile(folder / "master.txt"); }
    bool masterSaid(const std::string& text) const { return masterOutput().find(text) != std::string::npos; }

    const fs::path folder = fs::temp_directory_path() / fs::unique_path("ombrix-options-%%%%-%%%%");
    const fs::path work = folder / "work";
    const fs::path programData = folder / "programdata";
    std::unique_ptr<ProgramRun> master;
    int masterPort = 0;
    PrivateDisplay display;
    std::unique_ptr<ProgramRun> run;
};


// From the login window: every options window pictured, the gamma picture at
// both ends of its slider, and the FXAA level, film grain, vertical
// synchronisation, a binding and the fixed port changed. After a restart the
// game's UDP comes from the fixed port, and from the title window each window
// shows what was chosen; Escape closes gamma, graphics and options one by one.
TEST_F(OptionsProgramTest, ChangesFromTheLoginWindowShowAfterARestartFromTheTitleWindow)
{
    start();
    ASSERT_TRUE(waitUntilLit("Login.layout", "OptionsButton")) << console();
    open("Login.layout", "OptionsButton", "Options.layout");
    keepScreenshot("options-from-login.png");
    EXPECT_GT(pointerPixels(STRIP_X, STRIP_Y), 20);
    keepScreenshot("options-pointer.png");
    open("Options.layout", "GraphicsButton", "Graphics.layout");
    keepScreenshot("options-graphics-before.png");

    // FXAA "Off" from the drop-down list: a click on the arrow draws the
    // list's six rows under the box, a click on the first row picks it.
    const Rectangle fxaa = at("Graphics.layout", "FxaaCombobox");
    const Rectangle rows{fxaa.left + 8, fxaa.top + fxaa.height + LIST_BORDER, fxaa.width - 40,
                         FXAA_ITEMS * LIST_ROW};
    const auto rowsDrawn = [&] { return program_test::textRows(pixels(rows), rows.width); };
    settledPicture();
    const int rowsBefore = rowsDrawn();
    display.moveTo(fxaa.left + fxaa.width - 12, fxaa.centreY());
    display.pressButton();
    int rowsShown = 0;
    EXPECT_TRUE(waitFor(5, [&] { return (rowsShown = rowsDrawn()) == FXAA_ITEMS; }))
        << rowsShown << " rows drawn, " << rowsBefore << " before the click";
    keepScreenshot("options-graphics-list.png");
    display.moveTo(rows.centreX(), rows.top + LIST_ROW / 2);
    display.pressButton();
    EXPECT_TRUE(waitFor(5, [&] { return rowsDrawn() == rowsBefore; })) << "the list stays open";

    // The calibration picture is drawn after the gamma: it looks the same at both ends.
    open("Graphics.layout", "GammaButton", "Gamma.layout");
    ASSERT_TRUE(dragGamma(false));
    keepScreenshot("options-gamma-0.png");
    const double darkest = brightness(PICTURE_AREA);
    ASSERT_TRUE(dragGamma(true));
    keepScreenshot("options-gamma-30.png");
    EXPECT_NEAR(darkest, brightness(PICTURE_AREA), 2.0);
    click("Gamma.layout", "BackButton");
    ASSERT_TRUE(waitUntilLit("Graphics.layout", "BackButton"));

    const bool vSyncBefore = setupFile().find("VSync=Yes") != std::string::npos;
    click("Graphics.layout", "FilmGrainCheckbox");
    click("Graphics.layout", "VSyncCheckbox");
    keepScreenshot("options-graphics-changed.png");
    click("Graphics.layout", "BackButton");
    ASSERT_TRUE(waitUntilLit("Options.layout", "BackButton"));

    open("Options.layout", "ControlsButton", "Controls.layout");
    click("Controls.layout", "RunButton");
    display.pressKey(XK_f);
    keepScreenshot("options-controls-changed.png");
    click("Controls.layout", "BackButton");
    ASSERT_TRUE(waitUntilLit("Options.layout", "BackButton"));

    open("Options.layout", "ConnectionButton", "Connection.layout");
    // Without a fixed port the box shows, for reading only, the port in use.
    const Rectangle portBox = at("Connection.layout", "FixedPortEditbox");
    display.moveTo(1360, 4);
    EXPECT_TRUE(waitFor(5, [&] { return program_test::textRows(pixels(portBox), portBox.width) == 1; }));
    keepScreenshot("options-connection-before.png");
    click("Connection.layout", "UseFixedPortCheckbox");
    click("Connection.layout", "FixedPortEditbox");
    display.tapKey(XK_BackSpace, 8);
    display.typeText(std::to_string(FIXED_PORT));
    click("Connection.layout", "FixedPortSaveButton");
    keepScreenshot("options-connection-changed.png");

    const auto changed = [](const tolvek::TolvekSave& saved) {
        return saved.fxaaLevel == 0 && saved.filmGrain && saved.controls->run == OIS::KC_F && saved.useFixedPort &&
               saved.fixedPort == FIXED_PORT && saved.gamma == 2.0f;
    };
    ASSERT_TRUE(waitForSettings(changed)) << settingsText();
    // Render options that belong to the renderer go to its own file.
    EXPECT_NE(std::string::npos, setupFile().find(vSyncBefore ? "VSync=No" : "VSync=Yes")) << setupFile();
    stop();

    start();
    const std::string fromFixedPort = "reached over UDP from 127.0.0.1:" + std::to_string(FIXED_PORT);
    EXPECT_TRUE(waitFor(START_SECONDS, [&] { return masterSaid(fromFixedPort); })) << masterOutput() << console();
    ASSERT_TRUE(waitUntilLit("Login.layout", "OptionsButton")) << console();
    display.moveTo(at("Login.layout", "UsernameOrEmailEditbox").centreX(),
                   at("Login.layout", "UsernameOrEmailEditbox").centreY());
    display.pressButton();
    display.typeText(NAME);
    click("Login.layout", "PasswordEditbox");
    display.typeText(PASSWORD);
    click("Login.layout", "LoginButton");
    // The title window stands lit behind the login window too: the double's
    // word tells that the login went through.
    ASSERT_TRUE(waitFor(ANSWER_SECONDS, [&] { return masterSaid("logged in as " + NAME); }))
        << masterOutput() << console();
    ASSERT_TRUE(waitUntilLit("Title.layout", "OptionsButton")) << masterOutput() << console();
    const std::vector<double> title = settledPicture();

    open("Title.layout", "OptionsButton", "Options.layout");
    const std::vector<double> options = newPicture(title);
    keepScreenshot("options-from-title.png");
    open("Options.layout", "ControlsButton", "Controls.layout");
    keepScreenshot("options-controls-restarted.png");
    click("Controls.layout", "BackButton");
    ASSERT_TRUE(waitUntilLit("Options.layout", "BackButton"));
    open("Options.layout", "ConnectionButton", "Connection.layout");
    keepScreenshot("options-connection-restarted.png");
    click("Connection.layout", "BackButton");
    ASSERT_TRUE(waitUntilLit("Options.layout", "BackButton"));
    open("Options.layout", "GraphicsButton", "Graphics.layout");
    const std::vector<double> graphics = newPicture(options);
    keepScreenshot("options-graphics-restarted.png");
    open("Graphics.layout", "GammaButton", "Gamma.layout");
    const std::vector<double> gamma = newPicture(graphics);
    keepScreenshot("options-gamma-restarted.png");

    // Each Escape goes back one window, to the picture it had before.
    const std::vector<std::vector<double>> shown = {gamma, graphics, options, title};
    for (std::size_t i = 1; i < shown.size(); ++i)
    {
        ASSERT_GT(difference(shown[i], shown[i - 1]), 3.0) << "window " << i;
        display.pressKey(XK_Escape);
        // A frame takes seconds on a loaded machine.
        EXPECT_TRUE(waitFor(20, [&] { return difference(windowPicture(), shown[i]) < 1.5; }))
            << "Escape " << i << ": " << difference(windowPicture(), shown[i]);
    }
    // Opening the windows changed nothing.
    EXPECT_TRUE(waitForSettings(changed)) << settingsText();
    stop();
}

} // namespace options_program_test
