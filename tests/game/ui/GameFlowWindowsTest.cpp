// The windows around a running game on their real layouts: the pre-game
// window and the pause window with the states they ask for, the credits, the
// inventory's slots, the loading screen, leaving and kicking.

#include <string>
#include <vector>

#include <boost/make_shared.hpp>
#include <MyGUI.h>

#include "engine/media/gui/GuiFixture.h"
#include "engine/media/gui/MouseCursor.h"
#include "engine/media/input/FakeDevices.h"
#include "engine/network/game_network/UdpPunchThroughClient.h"
#include "game/protocol/HostInfo.h"
#include "game/protocol/KickPlayer.h"
#include "game/protocol/PlayerJoinedGame.h"
#include "game/protocol/StageInfo.h"
#include "game/protocol/StartGame.h"
#include "game/rules/ItemData.h"
#include "game/session/MessageSystem.h"
#include "game/session/SessionHarness.h"
#include "game/ui/CreditsWindowHandler.h"
#include "game/ui/GameWindowDoubles.h"
#include "game/ui/InventorySlotsWindow.h"
#include "game/ui/LobbyButtonHandlers.h"
#include "game/ui/PauseWindowHandler.h"
#include "game/ui/StartGameHandler.h"
#include "harness/FakeSound.h"

namespace game_flow_windows_test
{

using namespace game_window_doubles;

using session_harness::address;
using session_harness::tcp;
using session_harness::udp;

// Key codes passed straight to buttonPressed. RETURN is also the value an unbound start key is set
// back to.
const int ESCAPE = 1;
const int RETURN = 28;
const int KEYPAD_ENTER = 156;
const int SPACE = 57;

// Builds a StartGameHandler and a PauseWindowHandler that share one FakeStates, FakePause,
// settings and SessionOutbox. Tests can therefore see the state either handler sets, whether
// pausing is on, and every record sent through the outbox via sent. Messages for the player land
// in messages through the sink installed here.
class GameFlowWindowsTest : public fixtures::GuiFixture
{
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        for (const char* name : {"Title.layout", "Lobby.layout", "Loading.layout", "Pause.layout",
                                 "OptionsIngame.layout", "StartGame.layout", "Credits.layout"})
            layouts[name] = guiSystem->loadLayout(name);
        client = boost::make_shared<tolvek_network::TolvekClient>(
            boost::make_shared<game_network::UdpPunchThroughClient>());
        // The outbox is watched before either handler is built, so sent logs everything they
        // queue.
        outbox = boost::make_shared<tolvek::SessionOutbox>(client);
        sent.watch(*outbox);
        states = boost::make_shared<FakeStates>();
        pause = boost::make_shared<FakePause>(states);
        // Settings use a path under /nonexistent and are reset to defaults, so every test starts
        // from the default controls.
        settings = boost::make_shared<tolvek::TolvekSave>("/nonexistent/tolvek.save");
        settings->resetDefaults();
        gameStartSound = boost::make_shared<harness::FakeSound>();
        tolvek::StartGameHandler::Parts startParts{layout("StartGame.layout"), layout("Pause.layout"),
                                                   gameStartSound, pause, outbox, settings,
                                                   boost::make_shared<input::ButtonTranslator>(&keyboard), states};
        startGame = boost::make_shared<tolvek::StartGameHandler>(startParts);
        tolvek::PauseWindowHandler::Parts pauseParts;
        pauseParts.pauseLayout = layout("Pause.layout");
        pauseParts.titleLayout = layout("Title.layout");
        pauseParts.loadingLayout = layout("Loading.layout");
        pauseParts.optionsIngameLayout = layout("OptionsIngame.layout");
        pauseParts.startGameLayout = layout("StartGame.layout");
        pauseParts.pauseHandler = pause;
        pauseParts.requestStageUnload = [this] { ++unloads; };
        pauseParts.controls = settings->controls;
        pauseParts.exitTrigger = boost::make_shared<tolvek::ExitTrigger>();
        pauseParts.outbox = outbox;
        pauseParts.states = states;
        pauseWindow = boost::make_shared<tolvek::PauseWindowHandler>(pauseParts);
        rows.reset(new FiveRows());
        // The sink is process-wide, so TearDown sets an empty MessageSink to stop later tests from
        // pushing into this fixture's list.
        tolvek::setMessageSink([this](const std::string& text) { messages.push_back(text); });
    }

    void TearDown() override
    {
        tolvek::setMessageSink(tolvek::MessageSink());
        gui::MouseCursor::getInstance()->show();
        pauseWindow.reset();
        startGame.reset();
        rows.reset();
        layouts.clear();
        GuiFixture::TearDown();
    }

    boost::shared_ptr<gui::GuiLayout> layout(const std::string& name) { return layouts.at(name); }
    // Makes this copy the host with one known peer, player 1 at port 40001, the address the kick
    // test looks up later.
    void becomeHost() { session_harness::host(*client, {{1, 40001}}); }
    // A stage loaded: "Pregame", both windows told.
    void loadStage()
    {
        // Sets Pregame, then tells the pause window and then the start window that the stage has
        // loaded.
        states->state = tolvek::PREGAME_STATE;
        pauseWindow->onStageLoaded();
        startGame->onStageLoaded();
    }
    void unloadStage()
    {
        states->state = "Menu";
        pauseWindow->onStageUnloaded();
        startGame->onStageUnloaded();
    }
    // Wraps a record as a host-sent UDP packet. Only the StartGame label is packed; any other
    // label hands over an empty packet pointer.
    void fromHost(boost::shared_ptr<network::Sendable> record, int label)
    {
        tolvek_network::Sender sender;
        sender.fromHost = true;
        boost::shared_ptr<network::UdpPacket> packet;
        if (label == tolvek::StartGame::LABEL)
            packet = udp(boost::static_pointer_cast<tolvek::StartGame>(record), address(40000));
        startGame->onPeerPacket(packet, sender);
    }
    std::string caption(const std::string& layoutName, const std::string& widget)
    {
        return layout(layoutName)->findWidget(widget)->castType<MyGUI::TextBox>()->getCaption();
    }
    std::string picture(const std::string& layoutName, const std::string& widget)
    {
        return layout(layoutName)->findWidget(widget)->castType<MyGUI::ImageBox>()->_getTextureName();
    }

    std::map<std::string, boost::shared_ptr<gui::GuiLayout>> layouts;
    fakes::FakeKeyboard keyboard;
    boost::shared_ptr<tolvek_network::TolvekClient> client;
    boost::shared_ptr<tolvek::SessionOutbox> outbox;
    SentLog sent;
    boost::shared_ptr<FakeStates> states;
    boost::shared_ptr<FakePause> pause;
    boost::shared_ptr<tolvek::TolvekSave> settings;
    boost::shared_ptr<harness::FakeSound> gameStartSound;
    boost::shared_ptr<tolvek::StartGameHandler> startGame;
    boost::shared_ptr<tolvek::PauseWindowHandler> pauseWindow;
    std::unique_ptr<FiveRows> rows;
    std::vector<std::string> messages;
    int unloads = 0;
};


TEST_F(GameFlowWindowsTest, TheHostWaitsWithItsStartKeyNamedAndEitherEnterStarts)
{
    // Each round becomes host, loads, starts and unloads, so the start sound reaches 2 plays only
    // if both rounds play it.
    for (int key : {RETURN, KEYPAD_ENTER})
    {
        becomeHost();
        loadStage();
        EXPECT_TRUE(layout("StartGame.layout")->isVisible());
        // The caption names the start key from settings, where RETURN shows as "Key28"; pausing is
        // on while the host waits.
        EXPECT_EQ(caption("StartGame.layout", "MessageTextbox"),
                  "Wait for everybody to connect, then press Key28 to start the game!");
        EXPECT_TRUE(pause->paused);
        // SPACE is not the start key, so the host keeps waiting.
        startGame->buttonPressed(SPACE, 0, 0);
        EXPECT_TRUE(startGame->isWaiting());
        startGame->buttonPressed(key, 0, 0);
        EXPECT_TRUE(startGame->isGameStarted());
        EXPECT_EQ(states->state, tolvek::INGAME_STATE);
        EXPECT_FALSE(layout("StartGame.layout")->isVisible());
        // Starting sends one record to everyone, moves to Ingame, hides the window and shows the
        // host's own message.
        EXPECT_EQ(sent.labels(tolvek::Route::ALL), std::vector<int>{47});
        EXPECT_EQ(messages.back(), "You started the game!");
        unloadStage();
        // Unloading turns pausing off.
        EXPECT_FALSE(pause->enabled);
        // The log is cleared so the second round checks only its own sends.
        sent.messages.clear();
    }
    EXPECT_EQ(gameStartSound->plays, 2);
}

TEST_F(GameFlowWindowsTest, AClientStartsOnceOnTheHostsWordOnlyAndItsKeyDoesNothing)
{
    session_harness::join(*client, 1, 40000);
    loadStage();
    EXPECT_EQ(caption("StartGame.layout", "MessageTextbox"), "Wait for the host to start the game...");
    // A client's own start key does nothing.
    startGame->buttonPressed(RETURN, 0, 0);
    EXPECT_TRUE(startGame->isWaiting());
    tolvek_network::Sender peer;
    // A StartGame from a sender not marked as host is ignored.
    startGame->onPeerPacket(udp(boost::make_shared<tolvek::StartGame>(), address(40002)), peer);
    EXPECT_TRUE(startGame->isWaiting());
    fromHost(boost::make_shared<tolvek::StartGame>(), tolvek::StartGame::LABEL);
    // A second StartGame from the host neither replays the sound nor repeats the message.
    fromHost(boost::make_shared<tolvek::StartGame>(), tolvek::StartGame::LABEL);
    EXPECT_EQ(gameStartSound->plays, 1);
    EXPECT_EQ(messages, std::vector<std::string>{"The host started the game!"});
    EXPECT_EQ(states->state, tolvek::INGAME_STATE);
}

TEST_F(GameFlowWindowsTest, AnUnboundStartKeyIsRepairedAndUnloadingWhileWaitingDisablesPausing)
{
    becomeHost();
    // A start key of 0 is unbound; loading the stage resets it to RETURN.
    settings->controls->start = 0;
    loadStage();
    EXPECT_EQ(settings->controls->start, RETURN);
    // Unloading while still waiting hides the start window, turns pausing off and stops the
    // waiting.
    unloadStage();
    EXPECT_FALSE(layout("StartGame.layout")->isVisible());
    EXPECT_FALSE(pause->enabled);
    EXPECT_FALSE(startGame->isWaiting());
}

TEST_F(GameFlowWindowsTest, TheHostAnnouncesALateJoinerAndStartsItOnceRunning)
{
    becomeHost();
    // Bo in row 1 supplies the name in the join message.
    rows->set(1, "Bo", 0);
    loadStage();
    startGame->buttonPressed(RETURN, 0, 0);
    // The log is cleared after starting so that only the late joiner's sends are checked.
    sent.messages.clear();
    tolvek_network::Sender sender;
    sender.playerId = 1;
    startGame->onPeerPacket(udp(boost::make_shared<tolvek::PlayerJoinedGame>(1), address(40001)), sender);
    EXPECT_EQ(messages.back(), "Player Bo joined the game!");
    // The host tells everyone about the joiner and replies to the joiner alone with the same label
    // it sent to all on start.
    EXPECT_EQ(sent.labels(tolvek::Route::ALL), std::vector<int>{12});
    EXPECT_EQ(sent.labels(tolvek::Route::REPLY), std::vector<int>{47});
}

// What the pause key does, by state, pointer and the pause handler's flags.
struct PauseCase
{
    const char* name;
    bool active;
    std::string state;
    bool pointerVisible;
    bool enabled;
    bool paused;
    bool pauseWindowOpen;
    bool optionsOpen;
    // After the key:
    bool pauseWindowShown;
    std::string stateAfter;
};

// In Ingame, Escape opens the window and moves to Pause whether or not the pointer shows. In Pause
// it closes the window and returns to Ingame. In Pregame it opens the window only with the pointer
// hidden and keeps Pregame. With options open, in menus, or in Posgame it changes nothing.
const PauseCase PAUSE_CASES[] = {
    {"MenusIgnoreIt", false, "Menu", false, false, false, false, false, false, "Menu"},
    {"IngameOpensAndPauses", true, "Ingame", false, true, false, false, false, true, "Pause"},
    {"IngameWithPointerStillOpens", true, "Ingame", true, true, false, false, false, true, "Pause"},
    {"PauseCloses", true, "Pause", true, true, true, true, false, false, "Ingame"},
    {"PregamePointerVisibleDoesNothing", true, "Pregame", true, false, true, false, false, false, "Pregame"},
    {"PregamePointerHiddenOpens", true, "Pregame", false, false, true, false, false, true, "Pregame"},
    {"OptionsOpenLeaveItToThem", true, "Pause", true, true, true, false, true, false, "Pause"},
    {"EndOfGamePointerHiddenIgnoresIt", true, "Posgame", false, true, false, false, false, false, "Posgame"},
    {"EndOfGamePointerShownIgnoresIt", true, "Posgame", true, true, false, false, false, false, "Posgame"},
};

class PauseKeyTest : public GameFlowWindowsTest, public ::testing::WithParamInterface<PauseCase>
{
};

TEST_P(PauseKeyTest, OpensOrClosesThePauseWindow)
{
    const PauseCase& row = GetParam();
    // Only active rows tell the pause window that a stage loaded.
    if (row.active)
        pauseWindow->onStageLoaded();
    // The row's state and flags are set after onStageLoaded, so they are the values in force at
    // the press.
    states->state = row.state;
    pause->enabled = row.enabled;
    pause->paused = row.paused;
    if (row.pointerVisible)
        gui::MouseCursor::getInstance()->show();
    else
        gui::MouseCursor::getInstance()->hide();
    if (row.pauseWindowOpen)
        layout("Pause.layout")->show();
    if (row.optionsOpen)
        layout("OptionsIngame.layout")->show();
    // Escape goes straight to the pause window's handler, not through an input system.
    pauseWindow->buttonPressed(ESCAPE, 0, 0);
    EXPECT_EQ(layout("Pause.layout")->isVisible(), row.pauseWindowShown);
    EXPECT_EQ(states->state, row.stateAfter);
}

INSTANTIATE_TEST_SUITE_P(Keys, PauseKeyTest, ::testing::ValuesIn(PAUSE_CASES),
                         [](const ::testing::TestParamInfo<PauseCase>& info) { return info.param.name; });

TEST_F(GameFlowWindowsTest, InPregameThePauseWindowReplacesTheStartWindowAndGivesItBack)
{
    becomeHost();
    loadStage();
    // The pointer is hidden so that Escape opens the window in Pregame.
    gui::MouseCursor::getInstance()->hide();
    pauseWindow->buttonPressed(ESCAPE, 0, 0);
    EXPECT_TRUE(layout("Pause.layout")->isVisible());
    EXPECT_FALSE(layout("StartGame.layout")->isVisible());
    EXPECT_EQ(states->state, tolvek::PREGAME_STATE);
    // Resume in "Pregame": pausing is off, so only the windows change.
    layout("Pause.layout")->findWidget("ResumeGameButton")->eventMouseButtonClick(
        layout("Pause.layout")->findWidget("ResumeGameButton"));
    EXPECT_FALSE(layout("Pause.layout")->isVisible());
    EXPECT_TRUE(layout("StartGame.layout")->isVisible());
    EXPECT_EQ(states->state, tolvek::PREGAME_STATE);

    // Started with the pause window open: the game goes on paused, and closing
    // the pause window does not bring the start window back.
    gui::MouseCursor::getInstance()->hide();
    // With the pause window open again, the host starts, and the state becomes Pause rather than
    // Ingame.
    pauseWindow->buttonPressed(ESCAPE, 0, 0);
    startGame->buttonPressed(RETURN, 0, 0);
    EXPECT_EQ(states->state, tolvek::PAUSE_STATE);
    // Escape then resumes to Ingame, and the start window stays hidden.
    pauseWindow->buttonPressed(ESCAPE, 0, 0);
    EXPECT_EQ(states->state, tolvek::INGAME_STATE);
    EXPECT_FALSE(layout("StartGame.layout")->isVisible());
}

TEST_F(GameFlowWindowsTest, BackToTitleLeavesTheSessionOnceBehindTheGenericLoadingPicture)
{
    session_harness::join(*client, 1, 40000);
    loadStage();
    layout("Pause.layout")->show();
    MyGUI::Widget* button = layout("Pause.layout")->findWidget("BackToTitleButton");
    // Leaving sends one record on the master route, sets the local player id to -1 and requests
    // one unload.
    button->eventMouseButtonClick(button);
    EXPECT_EQ(sent.labels(tolvek::Route::MASTER), std::vector<int>{407});
    EXPECT_EQ(client->localPlayerId(), -1);
    EXPECT_EQ(unloads, 1);
    EXPECT_FALSE(layout("Pause.layout")->isVisible());
    EXPECT_TRUE(layout("Loading.layout")->isVisible());
    // The loading screen shows the generic picture, not a stage picture.
    EXPECT_EQ(picture("Loading.layout", "LoadingImagebox"), "loading.jpg");
    // The unload hides the loading screen with its caller: the title window.
    layout("Loading.layout")->hide(true);
    EXPECT_TRUE(layout("Title.layout")->isVisible());
}

TEST_F(GameFlowWindowsTest, TheCreditsBackButtonClosesThemForTheTitleWindow)
{
    // Building the handler sets the credits picture.
    tolvek::CreditsWindowHandler credits(layout("Credits.layout"), settings);
    EXPECT_EQ(picture("Credits.layout", "CreditsImagebox"), "ombrixcredits.jpg");
    // Both the back button and Escape are tried, each after opening the credits from the title.
    for (bool byKey : {false, true})
    {
        layout("Credits.layout")->showFrom(layout("Title.layout"), false);
        if (byKey)
            credits.buttonPressed(ESCAPE, 0, 0);
        else
        {
            MyGUI::Widget* back = layout("Credits.layout")->findWidget("BackButton");
            back->eventMouseButtonClick(back);
        }
        EXPECT_FALSE(layout("Credits.layout")->isVisible());
        EXPECT_TRUE(layout("Title.layout")->isVisible());
        // The title window holds no caller that a log-off could bring back.
        EXPECT_FALSE(layout("Title.layout")->getCaller());
    }
}

TEST_F(GameFlowWindowsTest, InventorySlotsShowTheirItemsAndSurviveClosing)
{
    // The slot widgets are created on the GUI system. slotPicture looks a slot up by name across
    // the whole GUI and reports "none" when no widget has that name.
    tolvek::InventorySlotsWindow inventory(*guiSystem);
    const auto item = [](const std::string& icon) {
        return boost::make_shared<tolvek::ItemData>("item", icon, boost::shared_ptr<audio::Sound>());
    };
    const auto slotPicture = [](const std::string& slot) {
        MyGUI::Widget* box = MyGUI::Gui::getInstance().findWidgetT(slot, false);
        return box ? box->castType<MyGUI::ImageBox>()->_getTextureName() : std::string("none");
    };
    // Slots 1 and 2 exist in the layout.
    inventory.showItem(1, item("icon_key.png"));
    inventory.showItem(2, item("icon_paper.png"));
    EXPECT_EQ(slotPicture("Item1"), "icon_key.png");
    EXPECT_EQ(slotPicture("Item2"), "icon_paper.png");
    // Slots the layout lacks show nothing.
    for (int slot : {0, 25, 40})
        inventory.showItem(slot, item("icon_tool.png"));
    EXPECT_EQ(slotPicture("Item1"), "icon_key.png");
    // Closing removes the slot widgets. Showing an item and closing again leaves none behind.
    inventory.close();
    EXPECT_FALSE(inventory.isOpen());
    EXPECT_EQ(slotPicture("Item1"), "none");
    inventory.showItem(1, item("icon_key.png"));
    inventory.close();
    EXPECT_EQ(slotPicture("Item1"), "none");
}

TEST_F(GameFlowWindowsTest, AStageAnnouncementShowsItsPictureOverTheLobby)
{
    session_harness::join(*client, 1, 40000);
    auto startSound = boost::make_shared<harness::FakeSound>();
    // The button gets no stage database and a null last argument; the test uses only its StageInfo
    // packet path.
    tolvek::StartGameButtonHandler button(layout("Lobby.layout")->findWidget("StartGameButton"),
                                          layout("Lobby.layout"), layout("Loading.layout"), client,
                                          boost::shared_ptr<const tolvek::StageDatabase>(), nullptr);
    button.setStartSound(startSound);
    layout("Lobby.layout")->show();
    // The announced stage name picks the loading picture, "loading_" plus the name plus ".jpg".
    // The start sound is stopped once and played once, and the pointer is hidden.
    button.onPeerPacket(*udp(boost::make_shared<tolvek::StageInfo>("Black_Lake_Woods", 3), address(40000)));
    EXPECT_EQ(picture("Loading.layout", "LoadingImagebox"), "loading_Black_Lake_Woods.jpg");
    EXPECT_TRUE(layout("Loading.layout")->isVisible());
    EXPECT_FALSE(layout("Lobby.layout")->isVisible());
    EXPECT_EQ(startSound->stops, 1);
    EXPECT_EQ(startSound->plays, 1);
    EXPECT_FALSE(gui::MouseCursor::getInstance()->isVisible());
}

TEST_F(GameFlowWindowsTest, AKickedClientLeavesForTheTitleAndOthersAreTold)
{
    session_harness::join(*client, 2, 40000);
    rows->set(1, "Bo", 8);
    // The kick handler is given the screens it leaves through and the unload callback, which here
    // only counts.
    boost::shared_ptr<tolvek::KickHandler> kick = boost::make_shared<tolvek::KickHandler>(client);
    kick->setScreens({layout("Title.layout"), layout("Pause.layout"), layout("Loading.layout"),
                      layout("Lobby.layout"), [this] { ++unloads; }});
    layout("Lobby.layout")->showFrom(layout("Title.layout"), false);
    tolvek_network::Sender host;
    host.fromHost = true;
    // The host kicks player 1, so this copy, player 2, only shows the message and stays in the
    // session.
    kick->onPeerPacket(udp(boost::make_shared<tolvek::KickPlayer>(1), address(40000)), host);
    EXPECT_EQ(messages, std::vector<std::string>{"Player Bo got kicked out of this game!"});
    EXPECT_EQ(client->localPlayerId(), 2);
    // A peer's kick is nobody's word.
    kick->onPeerPacket(udp(boost::make_shared<tolvek::KickPlayer>(2), address(40003)), tolvek_network::Sender());
    EXPECT_EQ(client->localPlayerId(), 2);

    // A host's kick naming this copy leaves the session and shows the title. With no stage loaded,
    // no unload is requested.
    kick->onPeerPacket(udp(boost::make_shared<tolvek::KickPlayer>(2), address(40000)), host);
    EXPECT_EQ(client->localPlayerId(), -1);
    EXPECT_TRUE(layout("Title.layout")->isVisible());
    EXPECT_FALSE(layout("Lobby.layout")->isVisible());
    EXPECT_EQ(messages.back(), "You got kicked!");
    EXPECT_EQ(unloads, 0);
}

TEST_F(GameFlowWindowsTest, AClientKickedInAGameUnloadsBehindTheLoadingScreen)
{
    session_harness::join(*client, 2, 40000);
    boost::shared_ptr<tolvek::KickHandler> kick = boost::make_shared<tolvek::KickHandler>(client);
    kick->setScreens({layout("Title.layout"), layout("Pause.layout"), layout("Loading.layout"),
                      layout("Lobby.layout"), [this] { ++unloads; }});
    // With a stage loaded, the kick requests one unload behind the generic loading screen, and
    // hiding that screen brings the title back.
    kick->onStageLoaded();
    layout("Title.layout")->hide(false);
    tolvek_network::Sender host;
    host.fromHost = true;
    kick->onPeerPacket(udp(boost::make_shared<tolvek::KickPlayer>(2), address(40000)), host);
    EXPECT_EQ(unloads, 1);
    EXPECT_TRUE(layout("Loading.layout")->isVisible());
    EXPECT_EQ(picture("Loading.layout", "LoadingImagebox"), "loading.jpg");
    layout("Loading.layout")->hide(true);
    EXPECT_TRUE(layout("Title.layout")->isVisible());
}

namespace
{

// Each window drawn alone, kept as a picture beside the tests; the centre of
// a picture window shows its picture's colour.
struct Shot
{
    const char* layout;
    const char* file;
    // The colour at the window's named widget's centre, when checked.
    const char* widget;
    // The expected colour, used only when widget is set.
    Ogre::ColourValue colour;
};

// Pause and StartGame are only drawn and kept; their colour is not checked.
const Shot SHOTS[] = {
    {"Loading.layout", "window-loading.png", "LoadingImagebox", Ogre::ColourValue(18 / 255.f, 20 / 255.f, 28 / 255.f)},
    {"Credits.layout", "window-credits.png", "CreditsImagebox", Ogre::ColourValue(24 / 255.f, 24 / 255.f, 24 / 255.f)},
    {"Pause.layout", "window-pause.png", nullptr, Ogre::ColourValue()},
    {"StartGame.layout", "window-start-game.png", nullptr, Ogre::ColourValue()},
};

class WindowShotTest : public GameFlowWindowsTest, public ::testing::WithParamInterface<Shot>
{
};

} // namespace

TEST_P(WindowShotTest, IsDrawnAndKept)
{
    const Shot& shot = GetParam();
    // The credits handler sets the credits picture. Becoming host and loading sets up the start
    // window, which is then hidden so only the shot's layout shows.
    tolvek::CreditsWindowHandler credits(layout("Credits.layout"), settings);
    becomeHost();
    loadStage();
    layout("StartGame.layout")->hide(false);
    layout(shot.layout)->show();
    // The pointer is hidden so that it does not appear in the picture.
    gui::MouseCursor::getInstance()->hide();
    graphics->renderOneFrame();
    const std::string file = setup.file(shot.file);
    harness::writeWindowToPng(graphics->getRenderWindow(), file);
    // A copy is kept in the working directory, replacing any earlier one.
    boost::filesystem::copy_file(file, boost::filesystem::current_path() / shot.file,
                                 boost::filesystem::copy_option::overwrite_if_exists);
    if (!shot.widget)
        return;
    Ogre::Image image = harness::loadPng(file);
    const MyGUI::IntCoord coord = layout(shot.layout)->findWidget(shot.widget)->getAbsoluteCoord();
    // Samples the horizontal middle, a quarter of the way down the widget, and allows 0.05 on each
    // channel.
    const Ogre::ColourValue seen = image.getColourAt(coord.left + coord.width / 2, coord.top + coord.height / 4, 0);
    EXPECT_NEAR(seen.r, shot.colour.r, 0.05f);
    EXPECT_NEAR(seen.g, shot.colour.g, 0.05f);
    EXPECT_NEAR(seen.b, shot.colour.b, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Windows, WindowShotTest, ::testing::ValuesIn(SHOTS),
                         [](const ::testing::TestParamInfo<Shot>& info) {
                             // Names each case by the layout file name up to its first dot:
                             // "Loading.layout" gives "Loading".
                             std::string name = info.param.layout;
                             return name.substr(0, name.find('.'));
                         });

TEST_F(GameFlowWindowsTest, TheHostsKickHoldsWithoutConsentAndNoPeerKicksTheHost)
{
    becomeHost();
    rows->set(0, "Anna (Host)", 8);
    rows->set(1, "Bo", 8);
    boost::shared_ptr<tolvek::KickHandler> kick = boost::make_shared<tolvek::KickHandler>(client);
    kick->setScreens({layout("Title.layout"), layout("Pause.layout"), layout("Loading.layout"),
                      layout("Lobby.layout"), [this] { ++unloads; }});
    // A peer naming the host, or anybody, is no kick.
    tolvek_network::Sender peer;
    peer.playerId = 1;
    // A peer naming the host changes nothing: this copy stays host as player 0.
    kick->onPeerPacket(udp(boost::make_shared<tolvek::KickPlayer>(0), address(40001)), peer);
    EXPECT_TRUE(client->isHost());
    EXPECT_EQ(client->localPlayerId(), 0);

    // Kicking player 0, this copy, or player 3, who is in neither the rows nor the host's peer
    // list, shows no message.
    kick->kickPlayer(0);
    kick->kickPlayer(3);
    EXPECT_TRUE(messages.empty());
    // Checks that player 1's address is known before the kick, so that its removal below is a real
    // change.
    ASSERT_TRUE(client->isKnownAddress(address(40001)));
    kick->kickPlayer(1);
    EXPECT_EQ(messages, std::vector<std::string>{"Player Bo got kicked out of this game!"});
    EXPECT_FALSE(client->isKnownAddress(address(40001)));
}

} // namespace game_flow_windows_test
