/*
 * Tests GameSettings in memory: reset to defaults, a serialize and deserialize round trip,
 * receiving a packet, assigning, the process-wide instance, and the text forms of its mode enums.
 * The fixture fixes the stage count at three and counts each emission of the changed signal, so
 * every test can check which operations emit and which stay silent. Serialized bytes act as a
 * whole-record comparison. A table of mode texts, read through type-erasing adapters, lets one
 * loop cover all four mode enums.
 */
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "engine/network/network/Serialization.h"
#include "engine/network/network/TcpPacket.h"
#include "game/protocol/GameSettings.h"

using tolvek::GameSettings;

namespace
{

class GameSettingsTest : public ::testing::Test
{
protected:
    GameSettingsTest()
    {
        // With three stages the defaults must allow exactly {0, 1, 2}; the destructor puts back a
        // default-constructed StageCount so the override does not outlive the fixture.
        GameSettings::setStageCount([] { return 3; });
        // Each emission bumps changes, which the tests then compare against 0, 1 or 2.
        settings.connectChanged([this] { ++changes; });
    }
    ~GameSettingsTest() override { GameSettings::setStageCount(GameSettings::StageCount()); }

    GameSettings settings;
    int changes = 0;
};

// Moves every field away from its default, so a reset, round trip or assignment that skipped a
// field would show in the comparisons.
void changeEverything(GameSettings& settings)
{
    settings.allowedStages = {1};
    settings.allowedMonsters = {false, false, false, true};
    settings.characterSelectionMode = tolvek::ALL_RANDOM;
    settings.stageSelectionMode = tolvek::CHOSEN_STAGE;
    settings.voiceChatMode = tolvek::VOICE_CHAT_DISABLED;
    settings.gameMode = tolvek::LIFE_MODE;
    settings.lives = 4;
    settings.spectatorsAllowed = false;
    settings.insanityAllowed = false;
}

// Comparing these strings compares every serialized field at once.
std::string bytesOf(const GameSettings& settings)
{
    std::string bytes;
    network::serialize(settings, bytes);
    return bytes;
}

} // namespace

TEST_F(GameSettingsTest, DefaultsAllowEveryStageOfTheDatabaseAndEveryMonster)
{
    changeEverything(settings);
    settings.resetDefaults();
    EXPECT_EQ(settings.allowedStages, (std::vector<std::int32_t>{0, 1, 2}));
    EXPECT_EQ(settings.allowedMonsters, (std::vector<bool>{true, true, true, true}));
    EXPECT_EQ(settings.characterSelectionMode, tolvek::SELECTED_CHARACTERS);
    EXPECT_EQ(settings.stageSelectionMode, tolvek::RANDOM_STAGE);
    EXPECT_EQ(settings.voiceChatMode, tolvek::NORMAL_VOICE_CHAT);
    EXPECT_EQ(settings.gameMode, tolvek::NORMAL_MODE);
    EXPECT_EQ(settings.lives, 1);
    EXPECT_TRUE(settings.spectatorsAllowed);
    EXPECT_TRUE(settings.insanityAllowed);
    EXPECT_EQ(changes, 0) << "the lobby emits after a reset itself";
}

TEST_F(GameSettingsTest, WritingAndReadingRefreshNothing)
{
    changeEverything(settings);
    const std::string bytes = bytesOf(settings);
    // Reading bytes back into the same object must leave the emission count at zero.
    network::deserialize(bytes, settings);
    EXPECT_EQ(changes, 0);
}

TEST_F(GameSettingsTest, AReceivedRecordReplacesEveryRuleAndEmitsOnce)
{
    settings.resetDefaults();
    auto sent = boost::make_shared<GameSettings>();
    changeEverything(*sent);
    network::TcpPacket packet;
    packet.build(sent);

    // Receiving replaces the record from the packet and emits once; the byte comparison below
    // shows every field was taken.
    ASSERT_TRUE(settings.receive(packet));
    EXPECT_EQ(bytesOf(settings), bytesOf(*sent));
    EXPECT_EQ(settings.allowedStages, (std::vector<std::int32_t>{1})) << "a list that shrank shrinks here";
    EXPECT_EQ(changes, 1);

    // The slots stay for the next one.
    ASSERT_TRUE(settings.receive(packet));
    // A second receive of the same packet emits again, so the signal's connection survives a
    // receive.
    EXPECT_EQ(changes, 2);
}

TEST_F(GameSettingsTest, AssigningKeepsTheSlotsAndEmitsNothing)
{
    GameSettings other;
    changeEverything(other);
    settings.assign(other);
    EXPECT_EQ(bytesOf(settings), bytesOf(other));
    EXPECT_EQ(changes, 0);
    // Assign stayed silent, so the caller must emit by hand; this call shows the connection still
    // fires.
    settings.changed();
    EXPECT_EQ(changes, 1);
}

TEST_F(GameSettingsTest, TheProcessWideInstanceIsOne)
{
    EXPECT_EQ(GameSettings::getInstance(), GameSettings::getInstance());
}

namespace
{

// Each row pairs a mode's text with its integer value, and the function pointers hide the enum
// type so rows of four different modes fit one array.
struct ModeText
{
    std::string text;
    int value;
    int (*read)(const std::string&);
    std::string (*write)(int);
};

// Wraps a typed FromText function in the int-returning signature; the enum result converts to int
// on return.
template <class Mode, Mode (*Read)(const std::string&)>
int readAs(const std::string& text)
{
    return Read(text);
}

// Casts the int back to the enum so toText takes that mode's overload.
template <class Mode>
std::string writeAs(int value)
{
    return tolvek::toText(static_cast<Mode>(value));
}

const ModeText MODE_TEXTS[] = {
    {"Selected", 0, readAs<tolvek::CharacterSelectionMode, tolvek::characterSelectionModeFromText>,
     writeAs<tolvek::CharacterSelectionMode>},
    {"All Random", 1, readAs<tolvek::CharacterSelectionMode, tolvek::characterSelectionModeFromText>,
     writeAs<tolvek::CharacterSelectionMode>},
    {"Random", 0, readAs<tolvek::StageSelectionMode, tolvek::stageSelectionModeFromText>,
     writeAs<tolvek::StageSelectionMode>},
    {"Choose one", 1, readAs<tolvek::StageSelectionMode, tolvek::stageSelectionModeFromText>,
     writeAs<tolvek::StageSelectionMode>},
    {"3D Attenuated", 0, readAs<tolvek::VoiceChatMode, tolvek::voiceChatModeFromText>, writeAs<tolvek::VoiceChatMode>},
    {"Normal", 1, readAs<tolvek::VoiceChatMode, tolvek::voiceChatModeFromText>, writeAs<tolvek::VoiceChatMode>},
    {"Disabled", 2, readAs<tolvek::VoiceChatMode, tolvek::voiceChatModeFromText>, writeAs<tolvek::VoiceChatMode>},
    {"Normal mode", 0, readAs<tolvek::GameModeKind, tolvek::gameModeFromText>, writeAs<tolvek::GameModeKind>},
    {"Life mode", 1, readAs<tolvek::GameModeKind, tolvek::gameModeFromText>, writeAs<tolvek::GameModeKind>},
};

// Returns the runtime_error message, or "no error" when the call returns normally; other exception
// types escape and fail the test.
std::string failure(const std::function<void()>& call)
{
    try
    {
        call();
    }
    catch (const std::runtime_error& error)
    {
        return error.what();
    }
    return "no error";
}

} // namespace

TEST(GameSettingsModesTest, EveryTextReadsAsItsValueAndBack)
{
    for (const ModeText& mode : MODE_TEXTS)
    {
        EXPECT_EQ(mode.read(mode.text), mode.value) << mode.text;
        EXPECT_EQ(mode.write(mode.value), mode.text) << mode.text;
    }
}

TEST(GameSettingsModesTest, AnUnknownTextIsRefusedWithItsModesMessage)
{
    // Each text is valid for another mode or differs only in case, so each reader accepts only its
    // own mode's exact texts; 3 lies past VoiceChatMode's three values.
    EXPECT_EQ(failure([] { tolvek::characterSelectionModeFromText("Random"); }), "Unknown Character Selection Mode");
    EXPECT_EQ(failure([] { tolvek::stageSelectionModeFromText("Selected"); }), "Unknown stage selection mode");
    EXPECT_EQ(failure([] { tolvek::voiceChatModeFromText("normal"); }), "Unknown Voice Chat Mode");
    EXPECT_EQ(failure([] { tolvek::gameModeFromText(""); }), "Unknown game mode");
    EXPECT_EQ(failure([] { tolvek::toText(static_cast<tolvek::VoiceChatMode>(3)); }), "Unknown Voice Chat Mode");
}
