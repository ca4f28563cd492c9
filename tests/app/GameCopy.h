#pragma once

#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include <boost/filesystem.hpp>
#include <gtest/gtest.h>
#include <X11/keysym.h>

#include "app/LayoutRectangles.h"
#include "app/ProgramRun.h"

namespace program_test
{

// A widget's place on the screen, read from its layout in the game data.
inline Rectangle gameWidget(const std::string& layout, const std::string& widget)
{
    return widgetRectangle(std::string(OMBRIX_GAME_DATA) + "/GUI/" + layout, widget);
}

// One copy of the game: its own folder, program data and X server.
struct GameCopy
{
    static constexpr double START_SECONDS = 90;
    static constexpr double PICTURE_SECONDS = 120;

    explicit GameCopy(const boost::filesystem::path& folder) : work(folder / "work"), programData(folder / "programdata")
    {
        boost::filesystem::create_directories(work);
        boost::filesystem::create_directories(programData);
        boost::filesystem::create_symlink(OMBRIX_GAME_DATA, work / "OmbrixData");
    }

    // More environment, such as the local Steam stand-in's, comes after ours.
    void start(int masterPort, const std::vector<std::string>& moreEnvironment = {})
    {
        run.reset();
        std::vector<std::string> environment = {"PROGRAMDATA=" + programData.string(), "DISPLAY=" + display.name(),
                                                "OMBRIX_MASTER_HOST=127.0.0.1",
                                                "OMBRIX_MASTER_PORT=" + std::to_string(masterPort), "OMBRIX_UPNP=0",
                                                "LP_NUM_THREADS=1"};
        environment.insert(environment.end(), moreEnvironment.begin(), moreEnvironment.end());
        run.reset(new ProgramRun(work, environment));
    }

    // A button is lit whenever its window can be used; the login window's
    // options button tells that the login window can.
    bool usable(const Rectangle& button) { return faceBrightness(button) > 40; }
    bool loginWindowUsable() { return usable(gameWidget("Login.layout", "OptionsButton")); }
    // The character selection is open with that button of it lit. A lit spot
    // alone could be the lobby's own text beneath: the window hides the whole
    // lobby, so where the lobby's leave button lies the window's dim face
    // shows in one colour, as the lobby never does there, nor a lit stage.
    bool showsCharacterSelection(const std::string& button)
    {
        const Rectangle leave = gameWidget("Lobby.layout", "BackButton");
        const std::vector<unsigned char> face = pixels({leave.left + 4, leave.top + 4, 20, leave.height - 8});
        bool oneColour = face.size() >= 3;
        for (std::size_t i = 3; i < face.size(); ++i)
            oneColour = oneColour && face[i] == face[i % 3];
        return usable(gameWidget("_CharacterSelection.layout", button)) && !usable(leave) && oneColour;
    }
    bool waitForLoginWindow()
    {
        return waitFor(START_SECONDS, [&] { return loginWindowUsable() || !run->isRunning(); }) &&
               run->isRunning();
    }

    double faceBrightness(const Rectangle& button)
    {
        return display.brightness(button.left + 4, button.top + 4, 20, button.height - 8);
    }
    double brightness(const Rectangle& area)
    {
        return display.brightness(area.left, area.top, area.width, area.height);
    }
    std::vector<unsigned char> pixels(const Rectangle& area)
    {
        return display.pixels(area.left, area.top, area.width, area.height);
    }
    int redPixels(const Rectangle& area)
    {
        return display.countRedPixels(area.left, area.top, area.width, area.height);
    }

    // The input library hands a press that comes in the same read as the move
    // to the widget under the pointer's old place: a button is pressed once it
    // is drawn hovered; an edit box draws no hover, so it gets the wait's time.
    void click(const Rectangle& widget)
    {
        const double plain = faceBrightness(widget);
        display.moveTo(widget.centreX(), widget.centreY());
        waitFor(2, [&] { return faceBrightness(widget) > plain; });
        display.pressButton();
    }
    void typeInto(const Rectangle& box, const std::string& text)
    {
        click(box);
        display.typeText(text);
    }
    void typeLogin(const std::string& name, const std::string& password)
    {
        typeInto(gameWidget("Login.layout", "UsernameOrEmailEditbox"), name);
        typeInto(gameWidget("Login.layout", "PasswordEditbox"), password);
    }

    // Types the login and presses its button until the master server tells of
    // it. On a loaded machine a click can reach the program before the
    // pointer's move did, and the typed text goes nowhere: while the login
    // window is still usable, its fields are emptied and typed again.
    bool logIn(const std::string& name, const std::string& password, const std::function<bool()>& loggedIn,
               double seconds)
    {
        for (int attempt = 0; attempt < 3; ++attempt)
        {
            if (loginWindowUsable())
            {
                for (const auto& field : {std::make_pair("UsernameOrEmailEditbox", name),
                                          std::make_pair("PasswordEditbox", password)})
                {
                    click(gameWidget("Login.layout", field.first));
                    display.tapKey(XK_BackSpace, 16 + static_cast<int>(field.second.size()));
                    display.typeText(field.second);
                }
                click(gameWidget("Login.layout", "LoginButton"));
            }
            if (waitFor(seconds, loggedIn))
                return true;
        }
        // What the player saw, for telling why.
        if (run->isRunning())
            keepScreenshot("login-failed-" + name + ".png");
        return false;
    }

    // Print-screen saves the window; the picture is kept beside the tests.
    // The game reads the press when its frame ends, and a frame of software
    // rendering on a loaded machine can take many seconds: the wait allows
    // for such a frame.
    void keepScreenshot(const std::string& keptName)
    {
        // A copy taken off its screen draws nothing and hears no key.
        if (display.windowsHidden())
            return;
        const boost::filesystem::path folder = programData / "Ombrix" / "Screenshots";
        const auto taken = [&] { return !pictures(folder).empty(); };
        display.pressKey(XK_Print);
        ASSERT_TRUE(waitFor(PICTURE_SECONDS, taken)) << keptName << ": " << display.describeInput();
        const boost::filesystem::path newest = pictures(folder).front();
        // Written whole once it has a PNG's end.
        ASSERT_TRUE(waitFor(5, [&] { return readFile(newest).find("IEND") != std::string::npos; }));
        // Moved away: the next one may be taken within the same second, under the same name.
        boost::filesystem::copy_file(newest, boost::filesystem::current_path() / keptName,
                                     boost::filesystem::copy_option::overwrite_if_exists);
        boost::filesystem::remove(newest);
    }

    static std::vector<boost::filesystem::path> pictures(const boost::filesystem::path& folder)
    {
        std::vector<boost::filesystem::path> found;
        if (boost::filesystem::is_directory(folder))
            for (const auto& entry : boost::filesystem::directory_iterator(folder))
                found.push_back(entry.path());
        return found;
    }

    boost::filesystem::path savedLogin() const { return programData / "Ombrix" / "Save" / "data.save"; }
    std::string console() const { return readFile(work / "console.txt") + readFile(work / "Ombrix.log"); }

    boost::filesystem::path work;
    boost::filesystem::path programData;
    PrivateDisplay display;
    std::unique_ptr<ProgramRun> run;
};

} // namespace program_test
