// The chat: what may be typed, how lines are cut for the window, and the
// road of a line through the host on the real layout.

#include <string>
#include <vector>

#include <boost/make_shared.hpp>
#include <MyGUI.h>

#include "engine/media/gui/GuiFixture.h"
#include "engine/network/game_network/UdpPunchThroughClient.h"
#include "game/protocol/ChatMessage.h"
#include "game/protocol/HostInfo.h"
#include "game/session/SessionHarness.h"
#include "game/session/TolvekSave.h"
#include "game/session/Utf8Text.h"
#include "game/ui/ChatLine.h"
#include "game/ui/ChatWindowHandler.h"
#include "game/ui/GameWindowDoubles.h"

namespace
{

using namespace game_window_doubles;
using session_harness::address;
using session_harness::tcp;
using session_harness::udp;

// Characters of two, three and four bytes. The cleaning cases below use their byte widths to test
// cutting at 200 bytes.
const std::string E_ACUTE = "\xc3\xa9";
const std::string SNOWMAN = "\xe2\x98\x83";
const std::string GRINNING_FACE = "\xf0\x9f\x98\x80";

// Concatenates the given number of copies; zero gives an empty string.
std::string repeat(const std::string& text, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

struct Cleaning
{
    const char* name;
    std::string typed;
    std::string kept;
};

// Text is cut to 200 bytes without splitting a character. For example, 250 two-byte characters
// make 500 bytes, and 100 of them fill exactly 200. With three-byte characters, 66 use 198 bytes
// and a 67th would need 201. With four-byte characters, 50 fill 200.
const Cleaning CLEANINGS[] = {
    {"HashRemoved", "a#b", "ab"},
    {"OnlyHashes", "###", ""},
    {"LongCut", std::string(250, 'x'), std::string(200, 'x')},
    // The host takes 200 bytes of text; the cut falls between characters.
    {"TwoByteCharactersFillTheBytes", repeat(E_ACUTE, 250), repeat(E_ACUTE, 100)},
    {"ThreeByteCharactersStopShort", repeat(SNOWMAN, 70), repeat(SNOWMAN, 66)},
    {"FourByteCharactersFillTheBytes", repeat(GRINNING_FACE, 60), repeat(GRINNING_FACE, 50)},
    {"BrokenBytesDropped", "a\xff" "b\xc3", "ab"},
};

class ChatCleaningTest : public ::testing::TestWithParam<Cleaning>
{
};

TEST_P(ChatCleaningTest, KeepsWhatMayBeSent)
{
    EXPECT_EQ(tolvek::cleanTypedText(GetParam().typed), GetParam().kept);
}

INSTANTIATE_TEST_SUITE_P(Typed, ChatCleaningTest, ::testing::ValuesIn(CLEANINGS),
                         [](const ::testing::TestParamInfo<Cleaning>& info) { return info.param.name; });

// A chat line and the expected length of each piece, counted in characters rather than bytes.
struct Cutting
{
    const char* name;
    std::string line;
    std::vector<std::size_t> characters;
};

const Cutting CUTTINGS[] = {
    {"Bo200Characters", tolvek::chatLine(1, "Bo", std::string(200, 'a')), {95, 95, 28}},
    {"Exactly95", std::string(95, 'a'), {95}},
    {"Empty", "", {0}},
    {"MultiByte", tolvek::chatLine(1, "Bo", repeat(E_ACUTE, 100)), {95, 23}},
};

class ChatCuttingTest : public ::testing::TestWithParam<Cutting>
{
};

TEST_P(ChatCuttingTest, CutsIntoPiecesOfWholeCharacters)
{
    std::vector<std::size_t> lengths;
    std::string joined;
    for (const std::string& piece : tolvek::chatPieces(GetParam().line))
    {
        // Each piece must be valid UTF-8, and the pieces joined must rebuild the line exactly, so
        // a cut may neither split a character nor drop any.
        EXPECT_TRUE(tolvek::isValidUtf8(piece));
        lengths.push_back(tolvek::utf8Length(piece));
        joined += piece;
    }
    EXPECT_EQ(lengths, GetParam().characters);
    EXPECT_EQ(joined, GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(Lines, ChatCuttingTest, ::testing::ValuesIn(CUTTINGS),
                         [](const ::testing::TestParamInfo<Cutting>& info) { return info.param.name; });

class ChatWindowTest : public fixtures::GuiFixture
{
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        chatLayout = guiSystem->loadLayout("Chat.layout");
        client = boost::make_shared<tolvek_network::TolvekClient>(
            boost::make_shared<game_network::UdpPunchThroughClient>());
        outbox = boost::make_shared<tolvek::SessionOutbox>(client);
        sent.watch(*outbox);
        states = boost::make_shared<FakeStates>();
        pause = boost::make_shared<FakePause>(states);
        // The save points at a path that does not exist, and resetDefaults then gives a known
        // control layout, so the start key the tests press is the default one.
        settings = boost::make_shared<tolvek::TolvekSave>("/nonexistent/tolvek.save");
        settings->resetDefaults();
        rows.reset(new FiveRows());
        chat = boost::make_shared<tolvek::ChatWindowHandler>(chatLayout, outbox, pause, settings, states);
    }

    void TearDown() override
    {
        chat.reset();
        rows.reset();
        outbox.reset();
        client.reset();
        chatLayout.reset();
        GuiFixture::TearDown();
    }

    MyGUI::EditBox* edit() { return chatLayout->findWidget("ChatEditbox")->castType<MyGUI::EditBox>(); }
    std::string shown() { return chatLayout->findWidget("ChatWindow")->castType<MyGUI::TextBox>()->getCaption(); }
    void type(const std::string& text)
    {
        // Setting the text from code is followed by an explicit onEditChanged, which is where
        // typed text is cleaned. For example, "h#i" becomes "hi".
        edit()->setOnlyText(text);
        chat->onEditChanged();
    }
    // Only the HostInfo packet is given to the client here; unlike the selection fixture, no peers
    // are registered.
    void becomeHost() { client->onMasterPacket(tcp(boost::make_shared<tolvek_network::HostInfo>())); }
    void arrive(const std::string& line, int from)
    {
        tolvek_network::Sender sender;
        sender.playerId = from;
        sender.fromHost = !client->isHost();
        chat->onPeerPacket(udp(boost::make_shared<tolvek::ChatMessage>(line), address(40000 + from)), sender);
    }

    boost::shared_ptr<gui::GuiLayout> chatLayout;
    boost::shared_ptr<tolvek_network::TolvekClient> client;
    boost::shared_ptr<tolvek::SessionOutbox> outbox;
    SentLog sent;
    boost::shared_ptr<FakeStates> states;
    boost::shared_ptr<FakePause> pause;
    boost::shared_ptr<tolvek::TolvekSave> settings;
    std::unique_ptr<FiveRows> rows;
    boost::shared_ptr<tolvek::ChatWindowHandler> chat;
};

} // namespace

TEST_F(ChatWindowTest, TheHostShowsItsOwnLineAtOnceAndSendsItToAll)
{
    becomeHost();
    rows->set(0, "Anna", 8);
    // The host's own line is built from row 0's name and colour, shown at once with a trailing
    // newline, broadcast reliably, and the edit box is emptied.
    type("h#i");
    EXPECT_EQ(edit()->getOnlyText(), "hi");
    chat->sendLine();
    EXPECT_EQ(shown(), "#0088ffAnna: #cccccchi\n");
    ASSERT_EQ(sent.labels(tolvek::Route::ALL), std::vector<int>{4});
    EXPECT_TRUE(sent.messages.back().reliable);
    EXPECT_EQ(sent.last<tolvek::ChatMessage>()->text, "#0088ffAnna: #cccccchi");
    EXPECT_EQ(edit()->getOnlyText(), "");
}

TEST_F(ChatWindowTest, AClientSeesItsLineOnlyWhenTheHostRelaysIt)
{
    session_harness::join(*client, 1, 40000);
    type("hello");
    // Without its row yet, nothing is sent and the text stays.
    rows->players->players.clear();
    chat->sendLine();
    EXPECT_TRUE(sent.messages.empty());
    EXPECT_EQ(edit()->getOnlyText(), "hello");

    rows.reset();
    rows.reset(new FiveRows());
    rows->set(1, "Bo", 8);
    chat->sendLine();
    EXPECT_EQ(sent.labels(tolvek::Route::HOST), std::vector<int>{4});
    // A client shows nothing until the host relays the line back, and it does not pass the relayed
    // line on to anyone.
    EXPECT_EQ(shown(), "");
    arrive("#ff0000Bo: #cccccchello", 0);
    EXPECT_EQ(shown(), "#ff0000Bo: #cccccchello\n");
    EXPECT_TRUE(sent.labels(tolvek::Route::ALL).empty());
}

TEST_F(ChatWindowTest, TheHostRelaysALineUnderItsSendersOwnColourAndName)
{
    becomeHost();
    rows->set(2, "Cy", 8);
    // The incoming text claims the host's name and colour. The host rebuilds the line from the
    // sender's own row 2 and its colour.
    arrive("#0088ffHost (Host): #cccccclook", 2);
    const std::string relayed = "#00ff00Cy: #cccccclook";
    EXPECT_EQ(shown(), relayed + "\n");
    ASSERT_TRUE(sent.last<tolvek::ChatMessage>());
    EXPECT_EQ(sent.last<tolvek::ChatMessage>()->text, relayed);
}

TEST_F(ChatWindowTest, FourLongLinesLeaveOnlyTheLastNinePieces)
{
    // Each 218-character line makes three pieces, so four lines make twelve. Only the last nine
    // are kept: the first kept piece is 95 characters and the last is 28.
    const std::string line = tolvek::chatLine(1, "Bo", std::string(200, 'a'));
    for (int i = 0; i < 4; ++i)
        chat->addLine(line);
    ASSERT_EQ(chat->getPieces().size(), 9u);
    EXPECT_EQ(chat->getPieces().back().size(), 28u);
    // The last three lines, whole.
    EXPECT_EQ(chat->getPieces().front().size(), 95u);
    // Showing the lobby empties both the stored pieces and the visible caption.
    chat->onLobbyShown();
    EXPECT_TRUE(chat->getPieces().empty());
    EXPECT_EQ(shown(), "");
}

TEST_F(ChatWindowTest, InAGameTheStartKeyTypesPausesAndALineArrivingChangesNoTyping)
{
    becomeHost();
    rows->set(0, "Anna", 0);
    states->state = tolvek::INGAME_STATE;
    pause->enabled = true;
    chat->onStageLoaded();
    ASSERT_TRUE(chat->isChatEnabled());

    // In game with pause enabled, the start key opens typing and moves the game into the pause
    // state.
    chat->buttonPressed(settings->controls->start, 0, 0);
    EXPECT_TRUE(chat->isTyping());
    EXPECT_EQ(states->state, tolvek::PAUSE_STATE);
    EXPECT_TRUE(chatLayout->isVisible());
    // A line arriving while the player types does not end typing and does not start the hide
    // timer.
    arrive("#ff0000Bo: #cccccchey", 1);
    EXPECT_TRUE(chat->isTyping());
    EXPECT_FALSE(chat->isDisplayTimerActive());

    chat->buttonPressed(settings->controls->start, 0, 0);
    EXPECT_FALSE(chat->isTyping());
    EXPECT_EQ(states->state, tolvek::INGAME_STATE);
    // The window stays five seconds, then hides.
    chat->update(4.0f);
    EXPECT_TRUE(chatLayout->isVisible());
    chat->update(1.5f);
    EXPECT_FALSE(chatLayout->isVisible());
}

TEST_F(ChatWindowTest, AMonsterPlayersChatStaysDisabled)
{
    becomeHost();
    rows->set(0, "Anna", 0);
    chat->onStageLoaded();
    // The row becomes monster kind 5 after the stage has loaded. The next update disables the
    // chat, and the start key then does not open typing.
    rows->set(0, "Anna", 5);
    chat->update(0.1f);
    EXPECT_FALSE(chat->isChatEnabled());
    chat->buttonPressed(settings->controls->start, 0, 0);
    EXPECT_FALSE(chat->isTyping());
}
