/*
 * Tests build on this by loading layouts with load, then moving the fake mouse and keyboard and
 * calling frame so the queued input reaches the handlers. SaveWatch counts saves of the fixture's
 * settings file. GoldenSettings gives the bytes a default file should hold, to compare against
 * settingsFile.
 */
#pragma once

// The windows of the options over a render window with the deferred chain and
// the GUI, as the entry builds them, with a settings file of their own and
// fake input devices whose presses reach the GUI first, then the windows in
// the entry's order.

#include <cstdint>
#include <string>
#include <vector>

#include <sys/inotify.h>
#include <unistd.h>

#include <boost/filesystem.hpp>
#include <MyGUI.h>
#include <MyGUI_OgrePlatform.h>

#include "engine/media/deferred_shading/DeferredFixture.h"
#include "engine/media/graphics/GraphicsOptions.h"
#include "engine/media/gui/GuiSystem.h"
#include "engine/media/gui/MouseCursor.h"
#include "engine/media/input/FakeDevices.h"
#include "engine/media/input/InputDevices.h"
#include "engine/media/input/InputSystem.h"
#include "game/session/TolvekSave.h"
#include "game/session/messages/ArchiveBytes.h"

namespace fixtures
{

// Counts the times the settings file is written whole.
class SaveWatch
{
public:
    // Watches the whole folder, so a save that renames a new file into place is seen as well as
    // one written in place.
    SaveWatch(const std::string& folder, const std::string& fileName) : fileName(fileName)
    {
        descriptor = inotify_init1(IN_NONBLOCK);
        inotify_add_watch(descriptor, folder.c_str(), IN_MOVED_TO | IN_CLOSE_WRITE);
    }
    ~SaveWatch() { close(descriptor); }

    // Writes since the last call.
    int writes()
    {
        // Counted afresh on each call, so a test can check the writes of one action alone.
        int count = 0;
        alignas(inotify_event) char buffer[4096];
        for (;;)
        {
            const ssize_t length = read(descriptor, buffer, sizeof(buffer));
            // The descriptor is non-blocking, so read gives -1 once no events are queued, and that
            // ends the count.
            if (length <= 0)
                return count;
            for (char* at = buffer; at < buffer + length;)
            {
                const inotify_event* event = reinterpret_cast<const inotify_event*>(at);
                if (event->len > 0 && fileName == event->name)
                    ++count;
                // Steps over the header and its padded name to the next event.
                at += sizeof(inotify_event) + event->len;
            }
        }
    }

private:
    int descriptor;
    std::string fileName;
};

// The settings file as the game writes it by default; a test changes one
// field and expects every other byte the same.
struct GoldenSettings
{
    // Defaults of the fields a test may change; bytes writes these members in place and every
    // other value as a fixed literal.
    std::int32_t run = 42;
    std::int32_t pause = 1;
    std::int32_t grab = 238;
    float mouseSensitivity = 1.25f;
    bool invertMouseX = false;
    float gamma = 0.8f;
    std::int32_t fxaaLevel = 3;
    bool filmGrain = false;
    std::int32_t fixedPort = 55888;
    bool useFixedPort = false;

    // Concatenates the record header, the bindings block and the remaining settings in file order.
    // Changing a member changes only its own bytes, so a test can compare the whole file at once.
    std::string bytes() const
    {
        using namespace archive_bytes;
        const std::string record = untrackedRecord() + i32(8);
        const std::string bindings = sharedPointerInfo() + firstPointer(2, true) + u32(0) + i32(17) + i32(31) +
                                     i32(30) + i32(32) + i32(56) + i32(29) + i32(run) + i32(46) + i32(pause) +
                                     i32(18) + i32(grab) + i32(239) + i32(238) + i32(239) + i32(28) + i32(238) +
                                     i32(238) + i32(1) + i32(15) + f32(mouseSensitivity) + boolean(invertMouseX) +
                                     boolean(false);
        const std::string other = f32(gamma) + i32(4) + i32(1024) + i32(fxaaLevel) + boolean(true) + boolean(false) +
                                  boolean(false) + boolean(false) + boolean(filmGrain) + f32(100) + f32(50) +
                                  f32(100) + f32(100) + boolean(false) + i32(2000) + f32(1) + i32(fixedPort) +
                                  boolean(useFixedPort);
        return record + bindings + other;
    }
};

class UiFixture : public DeferredFixture
{
protected:
    void SetUp() override
    {
        DeferredFixture::SetUp();
        Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
        // The GUI resources must be in an initialised group before OgrePlatform::initialise, which
        // is told to use the group "GUI".
        groups.createResourceGroup("GUI");
        groups.addResourceLocation(harness::gameDataFolder() + "/GUI", "FileSystem", "GUI");
        groups.initialiseResourceGroup("GUI");
        platform.reset(new MyGUI::OgrePlatform());
        platform->initialise(graphics->getRenderWindow(), scene, "GUI", "");
        guiSystem.reset(new gui::GuiSystem(platform));
        const MyGUI::IntSize& view = MyGUI::RenderManager::getInstance().getViewSize();
        // The cursor may move over the whole view, so pointAt can reach any widget.
        guiSystem->setCursorArea(view.width, view.height);
        gui::MouseCursor::getInstance()->show();

        boost::filesystem::create_directories(folder);
        settings.reset(new tolvek::TolvekSave((folder / "tolvek.save").string()));
        settings->load();
        // Created after load, so anything load did to the file is not counted.
        watch.reset(new SaveWatch(folder.string(), "tolvek.save"));

        for (int i = 0; i < 2; ++i)
            joysticks.emplace_back(new fakes::FakeJoystick());
        std::vector<OIS::JoyStick*> pads;
        for (auto& joystick : joysticks)
            pads.push_back(joystick.get());
        input.reset(new input::InputSystem(
            boost::shared_ptr<input::InputDevices>(new input::InputDevices(&keyboard, &mouse, pads)), 1366, 768));
        input->addInputHandler(guiSystem);
    }

    void TearDown() override
    {
        // Input goes first because it holds the devices and the GUI system; the GUI system goes
        // before the platform it was built on.
        input.reset();
        guiSystem.reset();
        platform.reset();
        boost::filesystem::remove_all(folder);
        DeferredFixture::TearDown();
    }

    boost::shared_ptr<gui::GuiLayout> load(const std::string& name) { return guiSystem->loadLayout(name); }

    // Moves the mouse to the widget's centre and clicks it with the left button.
    void click(MyGUI::Widget* widget)
    {
        // Pointing runs its own frame, so the GUI knows which widget is under the cursor before
        // the press and release arrive in the next frame.
        pointAt(widget);
        mouse.press(OIS::MB_Left);
        mouse.release(OIS::MB_Left);
        frame();
    }
    void pointAt(MyGUI::Widget* widget)
    {
        const MyGUI::IntCoord coord = widget->getAbsoluteCoord();
        // Aims at the centre by integer division: a widget at left 100 with width 51 is pointed at
        // x 125.
        mouse.move(coord.left + coord.width / 2, coord.top + coord.height / 2, 0, 0, 0, 0);
        frame();
    }

    // One frame of input: what the devices queued reaches the handlers.
    void frame() { input->update(0.016f); }
    void tapKey(OIS::KeyCode key)
    {
        // The press and release are both queued and then delivered together in one frame.
        keyboard.press(key, 0);
        keyboard.release(key);
        frame();
    }

    std::string settingsFile() const
    {
        // Read in binary, so the bytes compare exactly with GoldenSettings::bytes.
        std::ifstream file((folder / "tolvek.save").string(), std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    }

    // Each test gets a new fixture and so a fresh name; the folder is created in SetUp and removed
    // in TearDown.
    boost::filesystem::path folder =
        boost::filesystem::temp_directory_path() / boost::filesystem::unique_path("ombrix-ui-%%%%-%%%%");
    boost::shared_ptr<MyGUI::OgrePlatform> platform;
    boost::shared_ptr<gui::GuiSystem> guiSystem;
    boost::shared_ptr<tolvek::TolvekSave> settings;
    std::unique_ptr<SaveWatch> watch;
    fakes::FakeKeyboard keyboard;
    fakes::FakeMouse mouse;
    std::vector<std::unique_ptr<fakes::FakeJoystick>> joysticks;
    boost::shared_ptr<input::InputSystem> input;
};

} // namespace fixtures
