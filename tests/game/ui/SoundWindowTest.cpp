/*
 * Tests drive the sound options window through its widgets and check three effects of each change:
 * the gain of the engine's sound systems, the voice chat handler's state, and the settings file as
 * read back from disk. Each test gets a fresh temporary folder, so the settings file starts
 * absent. The fixture builds the layout, a voice chat handler and the window handler in that
 * order, and restart rebuilds all three from the file. Widget events are raised by hand rather
 * than through input devices, and a directory watch counts whole-file writes.
 */
#include <cmath>
#include <string>

#include <sys/inotify.h>
#include <unistd.h>

#include <boost/filesystem.hpp>
#include <boost/make_shared.hpp>
#include <gtest/gtest.h>
#include <MyGUI.h>

#include "engine/media/audio/SoundSystem.h"
#include "engine/media/gui/GuiFixture.h"
#include "engine/world/core/Core.h"
#include "game/session/TolvekClient.h"
#include "game/session/TolvekSave.h"
#include "game/session/VoiceChatHandler.h"
#include "game/ui/SoundWindowHandler.h"

namespace
{

namespace fs = boost::filesystem;

// Counts the times the settings file is written in full.
class FileWrites
{
public:
    // Watches the folder rather than the file, so a save that renames a new file into place
    // (moved-to) counts as well as one that writes and closes it in place; count skips events for
    // other names in the folder.
    explicit FileWrites(const fs::path& file) : name(file.filename().string())
    {
        descriptor = inotify_init1(IN_NONBLOCK);
        inotify_add_watch(descriptor, file.parent_path().c_str(), IN_CLOSE_WRITE | IN_MOVED_TO);
    }
    ~FileWrites() { close(descriptor); }

    int count()
    {
        // Aligned so that casting the buffer's start to inotify_event is valid; each event is a
        // fixed header followed by len bytes of name.
        alignas(inotify_event) char buffer[4096];
        ssize_t length;
        // The descriptor is non-blocking, so read returns -1 once the queue is empty and the loop
        // ends instead of waiting.
        while ((length = read(descriptor, buffer, sizeof buffer)) > 0)
        {
            for (char* at = buffer; at < buffer + length;)
            {
                const inotify_event* event = reinterpret_cast<const inotify_event*>(at);
                if (event->len > 0 && name == event->name)
                    ++writes;
                // Steps over the header and its padded name to the next event; an event with len
                // 16 moves at by sizeof(inotify_event) + 16.
                at += sizeof(inotify_event) + event->len;
            }
        }
        // The total accumulates over the object's life, unlike SaveWatch::writes in UiFixture.h,
        // which counts only since its last call.
        return writes;
    }

private:
    std::string name;
    int descriptor;
    int writes = 0;
};

void ensureSoundSystems()
{
    // The Core singleton outlives each test fixture, so the three sound systems are created once
    // per process and reused by later tests.
    static bool made = false;
    if (made)
        return;
    for (const char* name : {core::Core::DEFAULT, "AmbientMusic", tolvek::VoiceChatStream::SOUND_SYSTEM})
        core::Core::getInstance()->createSoundSystem(name);
    made = true;
}

float volumeOf(const std::string& system)
{
    return core::Core::getInstance()->getSoundSystemVolume(system);
}

class SoundWindowTest : public fixtures::GuiFixture
{
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        ensureSoundSystems();
        // A unique folder per test keeps one test's saved settings from reaching the next.
        folder = fs::temp_directory_path() / fs::unique_path("ombrix-sound-%%%%-%%%%");
        fs::create_directories(folder);
        settings = loadSettings();
        // Serves as the options window that openFromOptions opens this one from.
        options = guiSystem->loadLayout("Warning.layout");
        openWindow();
    }

    void TearDown() override
    {
        // Handlers go before the layouts they use, and everything goes before the GUI fixture
        // tears the GUI down.
        window.reset();
        voiceChat.reset();
        layout.reset();
        options.reset();
        fs::remove_all(folder);
        GuiFixture::TearDown();
    }

    // A new record read from disk, so comparing against it checks what was written, not the
    // in-memory settings the window changed.
    boost::shared_ptr<tolvek::TolvekSave> loadSettings() const
    {
        auto record = boost::make_shared<tolvek::TolvekSave>((folder / "tolvek.save").string());
        record->load();
        return record;
    }

    void openWindow()
    {
        layout = guiSystem->loadLayout(tolvek::SoundWindowHandler::LAYOUT);
        // Built on the settings' controls and the fixture's shared client, with a null outbox.
        voiceChat = boost::make_shared<tolvek::VoiceChatHandler>(
            boost::make_shared<tolvek_network::SessionFacts>(), boost::make_shared<tolvek::VoiceChatCharacters>(),
            settings->controls, client, boost::shared_ptr<tolvek::VoiceChatOutbox>());
        window = boost::make_shared<tolvek::SoundWindowHandler>(layout, voiceChat, settings);
    }

    // The program's next start: the file read afresh, the window built again.
    void restart()
    {
        // The window goes first because it was built on the voice chat handler and the layout; the
        // layout is unloaded so openWindow loads it afresh, and only what reached the file
        // survives into the reloaded settings.
        window.reset();
        voiceChat.reset();
        layout->unload();
        settings = loadSettings();
        openWindow();
    }

    MyGUI::ScrollBar* bar(const std::string& name) const
    {
        return layout->findWidget(name)->castType<MyGUI::ScrollBar>();
    }
    MyGUI::ComboBox* captureMode() const
    {
        return layout->findWidget("CaptureModeCombobox")->castType<MyGUI::ComboBox>();
    }
    void move(const std::string& name, size_t position)
    {
        MyGUI::ScrollBar* slider = bar(name);
        slider->setScrollPosition(position);
        // The event is raised by hand so the window handler reacts as it would to a drag; the
        // position is set first so the handler and later reads both see it.
        slider->eventScrollChangePosition(slider, position);
    }
    void choose(const std::string& item)
    {
        MyGUI::ComboBox* combo = captureMode();
        // Selects and accepts each item whose name matches; a name not in the list leaves the
        // combo box untouched.
        for (size_t index = 0; index < combo->getItemCount(); ++index)
            if (combo->getItemNameAt(index) == item)
            {
                combo->setIndexSelected(index);
                combo->eventComboAccept.m_event(combo, index);
            }
    }
    std::string shownMode() const
    {
        MyGUI::ComboBox* combo = captureMode();
        const size_t index = combo->getIndexSelected();
        // An empty string means no item is selected.
        return index == MyGUI::ITEM_NONE ? std::string() : combo->getItemNameAt(index).asUTF8();
    }
    void openFromOptions()
    {
        options->show();
        // Opening from the options hides them while this window shows; closing it shows the
        // options again, as the close test checks.
        layout->showFrom(options, false);
    }

    fs::path folder;
    boost::shared_ptr<tolvek::TolvekSave> settings;
    boost::shared_ptr<gui::GuiLayout> options;
    boost::shared_ptr<gui::GuiLayout> layout;
    // The client is given a null punch-through client.
    boost::shared_ptr<tolvek_network::TolvekClient> client = boost::make_shared<tolvek_network::TolvekClient>(
        boost::shared_ptr<game_network::UdpPunchThroughClient>());
    boost::shared_ptr<tolvek::VoiceChatHandler> voiceChat;
    boost::shared_ptr<tolvek::SoundWindowHandler> window;
};

TEST_F(SoundWindowTest, EachVolumePositionGivesItsGainAndIsStored)
{
    struct Step
    {
        size_t position;
        float gain;
    };
    // Gains grow faster than the slider position: position 50 gives about 0.27, not 0.5. Each pair
    // is checked to within 5e-5.
    const Step steps[] = {{0, 0.0f}, {25, 0.1015f}, {50, 0.2689f}, {75, 0.5449f}, {100, 0.99999994f}};
    for (const Step& step : steps)
    {
        move("MasterVolumeScrollbar", step.position);
        move("GameVolumeScrollbar", step.position);
        move("GameMusicScrollbar", step.position);
        move("VoiceChatVolumeScrollbar", step.position);
        // The master gain is read from the SoundSystem class itself; the other three are read from
        // the named sound systems.
        EXPECT_NEAR(step.gain, audio::SoundSystem::getMasterVolume(), 5e-5) << step.position;
        EXPECT_NEAR(step.gain, volumeOf(core::Core::DEFAULT), 5e-5) << step.position;
        EXPECT_NEAR(step.gain, volumeOf("AmbientMusic"), 5e-5) << step.position;
        EXPECT_NEAR(step.gain, volumeOf(tolvek::VoiceChatStream::SOUND_SYSTEM), 5e-5) << step.position;
        // Reloaded from disk, so each move must already have saved; the file keeps the slider
        // position itself, not the gain.
        const auto stored = loadSettings();
        EXPECT_EQ(static_cast<float>(step.position), stored->masterVolume);
        EXPECT_EQ(static_cast<float>(step.position), stored->voiceChatVolume);
    }
    // Full gain is the float just below one, as it always was.
    EXPECT_EQ(0.99999994f, tolvek::volumeGain(100));
    EXPECT_EQ(0.0f, tolvek::volumeGain(0));
}

TEST_F(SoundWindowTest, LevelPositionsStoreTheirLevelsAndStoredLevelsShowTheirPositions)
{
    // Positions map to stored levels: 0 to 200, 50 to 1999, 100 to 19999, and the voice chat
    // handler takes the same level at once.
    const std::pair<size_t, int> stores[] = {{0, 200}, {50, 1999}, {100, 19999}};
    for (const auto& step : stores)
    {
        move("VoiceActivationLevelScrollbar", step.first);
        EXPECT_EQ(step.second, loadSettings()->voiceActivationLevel) << step.first;
        EXPECT_EQ(step.second, voiceChat->level) << step.first;
    }

    // Going back, a stored 2000 shows at 49 and 2001 at 50. Levels outside the range clamp: -5 and
    // 100 show at 0, and 1000000 shows at 100.
    const std::pair<int, size_t> shows[] = {{2000, 49}, {2001, 50}, {100, 0}, {-5, 0}, {1000000, 100}};
    for (const auto& step : shows)
    {
        settings->voiceActivationLevel = step.first;
        // Announces the in-memory change as saved, which moves the slider and hands the handler
        // the new level.
        settings->emitSaved();
        EXPECT_EQ(step.second, bar("VoiceActivationLevelScrollbar")->getScrollPosition()) << step.first;
        EXPECT_EQ(step.first, voiceChat->level) << step.first;
    }
}

TEST_F(SoundWindowTest, PitchPositionsStoreTheirPitchAndShowAgainAfterARestart)
{
    // Position 20 gives 1.25 and position 1 gives 0.775; together with the default 1.0 at position
    // 10 in the defaults test, these lie on one line of 0.025 per step.
    move("VoicePitchScrollbar", 20);
    EXPECT_EQ(1.25f, settings->voicePitch);
    EXPECT_EQ(1.25f, voiceChat->getVoicePitch());
    // After the restart the pitch comes only from the file, and it reaches the settings, the
    // handler and the slider.
    restart();
    EXPECT_EQ(1.25f, settings->voicePitch);
    EXPECT_EQ(1.25f, voiceChat->getVoicePitch());
    EXPECT_EQ(20u, bar("VoicePitchScrollbar")->getScrollPosition());

    move("VoicePitchScrollbar", 1);
    EXPECT_EQ(0.775f, settings->voicePitch);
    restart();
    EXPECT_EQ(0.775f, voiceChat->getVoicePitch());
    EXPECT_EQ(1u, bar("VoicePitchScrollbar")->getScrollPosition());
}

TEST_F(SoundWindowTest, TheCaptureModeIsStoredAndApplied)
{
    // The default mode is push to talk, which shows as getPushToTalk returning 1 and voice
    // activation off.
    EXPECT_EQ("Push To Talk", shownMode());
    EXPECT_EQ(2u, captureMode()->getItemCount());
    EXPECT_EQ(1, voiceChat->getPushToTalk());
    EXPECT_FALSE(voiceChat->voiceActivation);

    // There is no microphone here: capture stays off, without a word.
    ::testing::internal::CaptureStderr();
    choose("Voice Activation");
    EXPECT_EQ("", ::testing::internal::GetCapturedStderr());
    EXPECT_TRUE(loadSettings()->voiceActivation);
    EXPECT_EQ(0, voiceChat->getPushToTalk());
    EXPECT_TRUE(voiceChat->voiceActivation);
    EXPECT_FALSE(voiceChat->isCapturing());

    // The mode shown after the restart comes from the file.
    restart();
    EXPECT_EQ("Voice Activation", shownMode());
    EXPECT_EQ(0, voiceChat->getPushToTalk());

    choose("Push To Talk");
    EXPECT_FALSE(loadSettings()->voiceActivation);
    EXPECT_EQ(1, voiceChat->getPushToTalk());
    EXPECT_FALSE(voiceChat->voiceActivation);
}

TEST_F(SoundWindowTest, DefaultsPutTheSevenValuesBackInOneWriteAndMoveEveryWidget)
{
    // Every sound value is moved off its default first, so the reset has something to change in
    // each.
    move("MasterVolumeScrollbar", 10);
    move("GameVolumeScrollbar", 90);
    move("GameMusicScrollbar", 20);
    move("VoiceChatVolumeScrollbar", 30);
    move("VoicePitchScrollbar", 30);
    move("VoiceActivationLevelScrollbar", 80);
    choose("Voice Activation");
    // These three are set only in memory. The single write saves the whole record, so the defaults
    // must keep them as set.
    settings->gamma = 1.1f;
    settings->fixedPort = 40000;
    settings->controls->pushToTalk = 47;
    int savedSignals = 0;
    // The scoped connection disconnects when the test ends.
    boost::signals2::scoped_connection counting =
        settings->connectSaved([&savedSignals](tolvek::TolvekSave&) { ++savedSignals; });

    // Started after the moves, so their own saves are not counted; one write shows that all seven
    // values are reset together and saved once.
    FileWrites writes(folder / "tolvek.save");
    layout->findWidget("DefaultsButton")->castType<MyGUI::Button>()->eventMouseButtonClick(
        layout->findWidget("DefaultsButton"));
    EXPECT_EQ(1, writes.count());
    EXPECT_EQ(1, savedSignals);

    const auto stored = loadSettings();
    EXPECT_EQ(100, stored->masterVolume);
    EXPECT_EQ(50, stored->gameVolume);
    EXPECT_EQ(100, stored->musicVolume);
    EXPECT_EQ(100, stored->voiceChatVolume);
    EXPECT_FALSE(stored->voiceActivation);
    EXPECT_EQ(2000, stored->voiceActivationLevel);
    EXPECT_EQ(1.0f, stored->voicePitch);
    EXPECT_EQ(1.1f, stored->gamma);
    EXPECT_EQ(40000, stored->fixedPort);
    EXPECT_EQ(47, stored->controls->pushToTalk);

    EXPECT_EQ(100u, bar("MasterVolumeScrollbar")->getScrollPosition());
    EXPECT_EQ(50u, bar("GameVolumeScrollbar")->getScrollPosition());
    EXPECT_EQ(100u, bar("GameMusicScrollbar")->getScrollPosition());
    EXPECT_EQ(100u, bar("VoiceChatVolumeScrollbar")->getScrollPosition());
    // Default pitch 1.0 shows at position 10 and default level 2000 at 49, as in the level test.
    EXPECT_EQ(10u, bar("VoicePitchScrollbar")->getScrollPosition());
    EXPECT_EQ(49u, bar("VoiceActivationLevelScrollbar")->getScrollPosition());
    EXPECT_EQ("Push To Talk", shownMode());
    EXPECT_EQ(1, voiceChat->getPushToTalk());
    EXPECT_FALSE(voiceChat->isCapturing());
    EXPECT_EQ(1.0f, voiceChat->getVoicePitch());
    EXPECT_EQ(2000, voiceChat->level);
    // Game volume 50 gives the same gain as slider position 50 in the first test.
    EXPECT_NEAR(0.2689f, volumeOf(core::Core::DEFAULT), 5e-5);
}

TEST_F(SoundWindowTest, ShownTheWindowPlaysTheOwnVoiceUntilBackEscapeOrGuiReturnCloseIt)
{
    // In no session nobody hears this voice but its own player.
    auto speak = [this] {
        // Feeds one chunk of samples to the handler; the result tells whether the handler made a
        // local playback stream for the player's own voice.
        voiceChat->processSamples(boost::make_shared<audio::SoundChunk>(1600, 3000));
        return static_cast<bool>(voiceChat->getLocalPlaybackStream());
    };
    // Binds the GUI return control to key code 14, so the third closer can press it.
    settings->controls->guiReturn = 14;
    const std::function<void()> closers[] = {
        [this] {
            layout->findWidget("BackButton")->eventMouseButtonClick(layout->findWidget("BackButton"));
        },
        [this] { window->buttonPressed(tolvek::SoundWindowHandler::ESCAPE, 0, 0); },
        [this] { window->buttonPressed(14, 0, 0); },
    };
    for (const auto& close : closers)
    {
        // Each round reopens the window from the options, so each closer is checked from the same
        // shown state.
        openFromOptions();
        EXPECT_FALSE(options->isVisible());
        EXPECT_TRUE(speak());
        close();
        EXPECT_FALSE(layout->isVisible());
        EXPECT_TRUE(options->isVisible());
        // After closing, the stream is gone and new samples make none.
        EXPECT_FALSE(voiceChat->getLocalPlaybackStream());
        EXPECT_FALSE(speak());
    }
    // Other keys, and keys while hidden, do nothing.
    openFromOptions();
    // A key that is neither Escape nor the bound 14 leaves the window open.
    window->buttonPressed(28, 0, 0);
    EXPECT_TRUE(layout->isVisible());
}

TEST_F(SoundWindowTest, ThePictureOfTheWindowIsKept)
{
    openFromOptions();
    // Written to the working directory and left there after the test.
    const std::string picture = (fs::current_path() / "SoundWindow.png").string();
    harness::writeWindowToPng(graphics->getRenderWindow(), picture);
    // More than 10000 pixels above the lit threshold shows that the window drew something rather
    // than a blank frame.
    EXPECT_GT(harness::countLitPixels(harness::loadPng(picture)), 10000u);
}

} // namespace
