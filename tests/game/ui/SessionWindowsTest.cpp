// The host window and the session browser on their layouts: the list the
// master server sends, the pings to its hosts, and the road into the lobby,
// with the master-server double on 127.0.0.1 where a request must go out.

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include <boost/make_shared.hpp>
#include <MyGUI.h>

#include "MasterServerDouble.h"
#include "app/tolvek/ObserverPlaces.h"
#include "engine/media/gui/GuiFixture.h"
#include "engine/network/game_network/UdpPunchThroughClient.h"
#include "engine/network/network/AsioUdpPacket.h"
#include "engine/network/network/PingResponse.h"
#include "engine/network/network/TcpClient.h"
#include "engine/network/network/TcpPacket.h"
#include "game/accounts/WindowWidgets.h"
#include "game/protocol/GameSessionList.h"
#include "game/protocol/GameSettings.h"
#include "game/protocol/JoinErrorResponse.h"
#include "game/protocol/JoinInfo.h"
#include "game/session/MessageSystem.h"
#include "game/ui/GameSessionListboxHandler.h"
#include "game/ui/HostGameWindowHandler.h"
#include "game/ui/JoinGameWindowHandler.h"
#include "game/ui/SessionRows.h"

namespace session_windows_test
{


const int ESCAPE = 1;
const std::int64_t MS = 1000000;

boost::shared_ptr<network::AsioUdpAddress> hostAt(int port)
{
    return boost::make_shared<network::AsioUdpAddress>("127.0.0.1", port);
}

template <class T>
boost::shared_ptr<network::TcpPacket> framed(boost::shared_ptr<T> record)
{
    auto packet = boost::make_shared<network::TcpPacket>();
    packet->build(record);
    return packet;
}

boost::shared_ptr<network::UdpPacket> pingAnswer(std::int32_t value, boost::shared_ptr<network::AsioUdpAddress> from)
{
    auto request = boost::make_shared<network::PingRequest>(value);
    auto packet = boost::make_shared<network::AsioUdpPacket>(from);
    packet->build(boost::make_shared<network::PingResponse>(request));
    return packet;
}

struct Listed
{
    std::int32_t id;
    int hostPort; // 0: no host address
    bool password = false;
    std::string stage = "";
    std::int32_t players = 1;
};

boost::shared_ptr<tolvek_network::GameSessionList> sessionList(const std::vector<Listed>& rows)
{
    auto list = boost::make_shared<tolvek_network::GameSessionList>();
    for (const Listed& listed : rows)
    {
        auto row = boost::make_shared<tolvek_network::GameSessionInfo>();
        row->sessionName = "#FF0000[tag]#FFFFFF Session " + std::to_string(listed.id);
        row->stageName = listed.stage;
        row->passwordProtected = listed.password;
        row->playerCount = listed.players;
        row->maxPlayers = 5;
        row->sessionId = listed.id;
        row->host = boost::make_shared<game_network::UserInfo>();
        if (listed.hostPort != 0)
            row->host->publicAddress = hostAt(listed.hostPort);
        list->add(row);
    }
    return list;
}

class SessionWindowsTest : public fixtures::GuiFixture
{
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        for (const char* name : {"Host.layout", "Join.layout", "GamePassword.layout"})
            layouts[name] = guiSystem->loadLayout(name);
        // The lobby is another window's business: here it is only shown or hidden.
        lobby = boost::make_shared<gui::GuiLayout>(std::vector<MyGUI::Widget*>());
        list = layouts["Join.layout"]->findWidget("GameSessionsMultiList")->castType<MyGUI::MultiListBox>();
        listbox = boost::make_shared<tolvek::GameSessionListboxHandler>(
            layouts["Join.layout"]->findWidget("RefreshHostsButton"), list, client);
        listbox->setClock([this] { return now; });
        joinWindow = boost::make_shared<tolvek::JoinGameWindowHandler>(layouts["Join.layout"],
                                                                       layouts["GamePassword.layout"], lobby, client,
                                                                       bindings);
        hostWindow = boost::make_shared<tolvek::HostGameWindowHandler>(layouts["Host.layout"], lobby, client, bindings);
        client->addObserver(listbox, tolvek::observer_place::GAME_SESSION_LISTBOX_HANDLER);
        client->addObserver(joinWindow, tolvek::observer_place::JOIN_GAME_WINDOW_HANDLER);
        tolvek::setMessageSink([this](const std::string& text) { messages.push_back(text); });
    }

    void TearDown() override
    {
        tolvek::setMessageSink(tolvek::MessageSink());
        tcp.reset();
        server.reset();
        hostWindow.reset();
        joinWindow.reset();
        listbox.reset();
        client.reset();
        layouts.clear();
        GuiFixture::TearDown();
    }

    void connectToMaster()
    {
        server.reset(new master_server::MasterServerDouble("127.0.0.1", 0));
        tcp = boost::make_shared<network::TcpClient>();
        tcp->addObserver(client);
        tcp->connect("127.0.0.1", server->port());
        ASSERT_TRUE(deliverUntil([&] { return bool(client->network::TcpPacketObserver::getConnection()); }));
    }

    template <class Condition>
    bool deliverUntil(Condition condition)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!condition())
        {
            if (std::chrono::steady_clock::now() > end)
                return false;
            client->handle(0.016f);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }

    void receive(const std::vector<Listed>& rows) { listbox->onMasterPacket(framed(sessionList(rows))); }
    void answer(std::int32_t value, int fromPort)
    {
        tolvek_network::Sender sender;
        sender.address = hostAt(fromPort);
        listbox->onPeerPacket(pingAnswer(value, hostAt(fromPort)), sender);
    }

    // The shown rows, top to bottom, as "column 0|column 1|...".
    std::vector<std::string> shownRows(size_t columns = 6) const
    {
        std::vector<std::string> rows;
        for (size_t shown = 0; shown < list->getItemCount(); ++shown)
        {
            // The list keeps its indices through a sort; walk them in the shown order.
            std::string text;
            for (size_t column = 0; column < columns; ++column)
                text += (column ? "|" : "") + cell(column, shown);
            rows.push_back(text);
        }
        return rows;
    }
    // The ping column of the row that shows that session id.
    std::string pingOf(const std::string& idText) const
    {
        for (size_t row = 0; row < list->getItemCount(); ++row)
            if (list->getSubItemNameAt(tolvek::GameSessionListboxHandler::ID_COLUMN, row) == idText)
                return list->getSubItemNameAt(tolvek::GameSessionListboxHandler::PING_COLUMN, row);
        return "<no row>";
    }
    static void collectListBoxes(MyGUI::Widget* widget, std::vector<MyGUI::ListBox*>& found)
    {
        for (size_t child = 0; child < widget->getChildCount(); ++child)
        {
            MyGUI::Widget* next = widget->getChildAt(child);
            if (MyGUI::ListBox* box = next->castType<MyGUI::ListBox>(false))
                found.push_back(box);
            else
                collectListBoxes(next, found);
        }
    }
    // The list's own column boxes hold the rows in the order they are shown.
    std::string cell(size_t column, size_t shown) const
    {
        std::vector<MyGUI::ListBox*> columns;
        collectListBoxes(list, columns);
        if (column >= columns.size())
            return "?";
        return columns[column]->getItemNameAt(shown).asUTF8();
    }

    std::map<std::string, boost::shared_ptr<gui::GuiLayout>> layouts;
    boost::shared_ptr<gui::GuiLayout> lobby;
    MyGUI::MultiListBox* list = nullptr;
    std::int64_t now = 1000 * MS;
    std::vector<std::string> messages;
    std::unique_ptr<master_server::MasterServerDouble> server;
    boost::shared_ptr<network::TcpClient> tcp;
    boost::shared_ptr<tolvek_network::TolvekClient> client = boost::make_shared<tolvek_network::TolvekClient>(
        boost::make_shared<game_network::UdpPunchThroughClient>());
    boost::shared_ptr<tolvek::GuiReturnBinding> bindings = boost::make_shared<tolvek::DefaultGuiReturnBinding>();
    boost::shared_ptr<tolvek::GameSessionListboxHandler> listbox;
    boost::shared_ptr<tolvek::JoinGameWindowHandler> joinWindow;
    boost::shared_ptr<tolvek::HostGameWindowHandler> hostWindow;
};


TEST(SessionRowsTest, IdsAndPings)
{
    EXPECT_EQ("000", tolvek::sessionIdText(0));
    EXPECT_EQ("007", tolvek::sessionIdText(7));
    EXPECT_EQ("042", tolvek::sessionIdText(42));
    EXPECT_EQ("1234", tolvek::sessionIdText(1234));
    struct Case
    {
        std::int64_t nanoseconds;
        int ping;
    };
    for (const Case& c : {Case{0, 0}, Case{10 * MS, 0}, Case{17 * MS, 0}, Case{18 * MS - 1, 0}, Case{18 * MS, 1},
                          Case{60 * MS, 43}, Case{60 * MS + MS - 1, 43}, Case{1017 * MS, 1000}})
        EXPECT_EQ(c.ping, tolvek::pingMilliseconds(c.nanoseconds)) << c.nanoseconds << " ns";
}

// Each row shows its own session's texts; the rows stand in id order whatever
// order the master server sends; a new list replaces the old one.
TEST_F(SessionWindowsTest, FillListWritesEveryColumnAndSortsById)
{
    struct Case
    {
        std::vector<Listed> received;
        std::vector<std::string> shown;
    };
    const std::vector<Case> cases = {
        {{{7, 4000}}, {"007|#FF0000[tag]#FFFFFF Session 7|1/5|Yes|Yes|"}},
        {{{1234, 4000, true, "Old Asylum", 5}}, {"1234|#FF0000[tag]#FFFFFF Session 1234|5/5|No|No|"}},
        {{{12, 4001}, {3, 4002, true}, {7, 0}},
         {"003|#FF0000[tag]#FFFFFF Session 3|1/5|No|Yes|", "007|#FF0000[tag]#FFFFFF Session 7|1/5|Yes|Yes|",
          "012|#FF0000[tag]#FFFFFF Session 12|1/5|Yes|Yes|"}},
        {{}, {}},
    };
    for (const Case& c : cases)
    {
        receive(c.received);
        EXPECT_EQ(c.shown, shownRows()) << c.received.size() << " rows";
    }
}

// The answer to the ping of the session at place i of the list goes to that
// session's row, which the sort has moved elsewhere; the time is the wall time
// less 17 ms.
TEST_F(SessionWindowsTest, PingAnswersLandInTheirSessionsRows)
{
    receive({{12, 4001}, {3, 4002}, {1234, 4003}});
    now += 60 * MS;
    answer(0, 4001);
    EXPECT_EQ("43", pingOf("012"));
    EXPECT_EQ("", pingOf("003"));
    now += 10 * MS;
    answer(2, 4003);
    EXPECT_EQ("53", pingOf("1234"));
    receive({{12, 4001}, {3, 4002}, {1234, 4003}});
    now += 10 * MS;
    answer(1, 4002);
    EXPECT_EQ("0", pingOf("003"));
    EXPECT_EQ("", pingOf("012")) << "a new list starts without pings";
}

// Answers that must change nothing: from another address than the one pinged
// for that row, a second answer, a ping of an older list, a row that was never
// pinged for want of an address, a value beyond the list.
TEST_F(SessionWindowsTest, OnlyThePingedHostAnswersOnceForItsRow)
{
    receive({{12, 4001}, {3, 4002}, {7, 4003}});
    answer(0, 4999); // a stranger
    answer(0, 4002); // another listed host, for a row not its own
    EXPECT_EQ("", pingOf("012"));
    answer(0, 4001);
    EXPECT_EQ("0", pingOf("012"));
    now += 100 * MS;
    answer(0, 4001); // its timer is gone
    EXPECT_EQ("0", pingOf("012"));

    // The next list has one row with another host, and one without an address.
    receive({{5, 4005}, {9, 0}});
    answer(2, 4003); // place 2 of the old list
    answer(0, 4001); // the old host of place 0
    answer(1, 4003);
    answer(3, 4005);
    answer(-1, 4005);
    EXPECT_EQ((std::vector<std::string>{"005||", "009||"}),
              [&] {
                  std::vector<std::string> rows;
                  for (const std::string& row : shownRows())
                      rows.push_back(row.substr(0, 3) + "|" + row.substr(row.rfind('|')) );
                  return rows;
              }());
    answer(0, 4005);
    EXPECT_EQ("0", pingOf("005"));
}

// Every refusal gives the choice back; only the known codes say why.
TEST_F(SessionWindowsTest, JoinRefusalsShowTheirTextAndEnableTheChoice)
{
    struct Case
    {
        std::int32_t reason;
        std::vector<std::string> shown;
    };
    for (const Case& c : {Case{0, {"Host timed out."}}, Case{1, {"Invalid password."}},
                          Case{2, {"Game session is full."}}, Case{3, {}}, Case{-1, {}}})
    {
        messages.clear();
        list->setEnabled(false);
        layouts["Join.layout"]->findWidget("SelectHostButton")->setEnabled(false);
        joinWindow->onMasterPacket(
            framed(boost::make_shared<tolvek_network::JoinErrorResponse>(tolvek_network::JoinError(c.reason))));
        EXPECT_EQ(c.shown, messages) << c.reason;
        EXPECT_TRUE(list->getEnabled()) << c.reason;
        EXPECT_TRUE(layouts["Join.layout"]->findWidget("SelectHostButton")->getEnabled()) << c.reason;
    }
}

// A join answer opens the lobby in place of the join window, except while a
// stage runs.
TEST_F(SessionWindowsTest, JoinInfoOpensTheLobbyOutsideAStage)
{
    auto info = boost::make_shared<tolvek_network::JoinInfo>(1, 7, -1);
    layouts["Join.layout"]->show();
    joinWindow->onStageLoaded(nullptr);
    joinWindow->onMasterPacket(framed(info));
    EXPECT_TRUE(layouts["Join.layout"]->isVisible());
    EXPECT_FALSE(lobby->isVisible());
    joinWindow->onStageUnloaded();
    joinWindow->onMasterPacket(framed(info));
    EXPECT_FALSE(layouts["Join.layout"]->isVisible());
    EXPECT_TRUE(lobby->isVisible());
}

// Escape closes the join and host windows only while they are shown.
TEST_F(SessionWindowsTest, EscapeClosesAShownWindow)
{
    for (const char* name : {"Join.layout", "Host.layout"})
    {
        auto caller = boost::make_shared<gui::GuiLayout>(std::vector<MyGUI::Widget*>());
        caller->show();
        layouts[name]->showFrom(caller, false);
        input::InputHandler& window =
            std::string(name) == "Join.layout" ? static_cast<input::InputHandler&>(*joinWindow) : *hostWindow;
        window.buttonPressed(2, 0, 0);
        EXPECT_TRUE(layouts[name]->isVisible()) << name;
        window.buttonPressed(ESCAPE, 0, 0);
        EXPECT_FALSE(layouts[name]->isVisible()) << name;
        EXPECT_TRUE(caller->isVisible()) << name;
        window.buttonPressed(ESCAPE, 0, 0);
        EXPECT_TRUE(caller->isVisible()) << name;
    }
}

// Hosting: an empty name sends nothing; a name goes out behind the game's tag
// with the password, the lobby opens with the default settings.
TEST_F(SessionWindowsTest, HostingCreatesTheSessionAndOpensTheLobby)
{
    connectToMaster();
    const std::string prefix = "#FF0000[Zovirodiz Eviri v001]#FFFFFF";
    EXPECT_EQ(prefix, tolvek::SESSION_NAME_PREFIX);
    layouts["Host.layout"]->show();
    MyGUI::EditBox* name = tolvek::findEditBox(*layouts["Host.layout"], "GameSessionNameEditbox");
    MyGUI::EditBox* password = tolvek::findEditBox(*layouts["Host.layout"], "GameSessionPasswordEditbox");
    EXPECT_EQ(64u, name->getMaxTextLength());
    EXPECT_EQ(64u, password->getMaxTextLength());
    password->eventEditSelectAccept(password);
    EXPECT_TRUE(layouts["Host.layout"]->isVisible());

    auto settings = tolvek::GameSettings::getInstance();
    settings->lives = 4;
    int changes = 0;
    boost::signals2::scoped_connection counted = settings->changed.connect([&] { ++changes; });
    tolvek::setTypedText(name, "Night");
    tolvek::setTypedText(password, "moon");
    password->eventEditSelectAccept(password);
    EXPECT_FALSE(layouts["Host.layout"]->isVisible());
    EXPECT_TRUE(lobby->isVisible());
    EXPECT_EQ(1, settings->lives);
    EXPECT_EQ(1, changes);
    ASSERT_TRUE(server->waitFor([](const master_server::MasterServerDouble::State& state) {
        return state.gameSessions.size() == 1;
    }));
    const auto created = server->state().gameSessions.front();
    EXPECT_EQ(prefix + "Night", created.name);
    EXPECT_EQ("moon", created.password);
    EXPECT_EQ("Night", tolvek::typedText(name)) << "the boxes keep their texts";
}

} // namespace session_windows_test
