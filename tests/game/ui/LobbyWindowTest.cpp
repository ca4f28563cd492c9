// The lobby, its setting controls and its two windows on the real layouts:
// what the host and a client see, and the record every choice sends.

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>
#include <MyGUI.h>

#include "app/tolvek/ObserverPlaces.h"
#include "engine/media/gui/GuiFixture.h"
#include "engine/media/gui/MouseCursor.h"
#include "engine/network/game_network/UdpPunchThroughClient.h"
#include "game/protocol/GameSettings.h"
#include "game/protocol/Greetings.h"
#include "game/protocol/HostInfo.h"
#include "game/protocol/PlayersState.h"
#include "game/protocol/RemovePlayer.h"
#include "game/protocol/StageInfo.h"
#include "game/rules/StageDatabase.h"
#include "game/session/MessageSystem.h"
#include "game/session/SessionHarness.h"
#include "game/ui/AllowedMonstersWindowHandler.h"
#include "game/ui/LobbyWindowHandler.h"
#include "game/ui/StageSelectionWindowHandler.h"

namespace lobby_window_test
{


using session_harness::address;
using session_harness::tcp;
using session_harness::udp;

// Key code handed straight to lobby->buttonPressed; it is the only key passed that way in these
// tests.
const int ESCAPE = 1;

// Keeps a copy of every settings record that would go to the players.
class RecordingPublisher : public tolvek::SettingsPublisher
{
public:
    using SettingsPublisher::SettingsPublisher;

    // Records each settings record instead of sending it. assign copies the current values into a
    // new object, so later changes to the shared settings don't alter records already captured.
    void send() override
    {
        auto copy = boost::make_shared<tolvek::GameSettings>();
        copy->assign(getSettings());
        sent.push_back(copy);
    }

    // Holds one entry per send call. Tests clear it before an action and count its entries to
    // prove the action sent exactly one record or none.
    std::vector<boost::shared_ptr<tolvek::GameSettings>> sent;
};

// Builds the lobby on real layouts and stage data. GameSettings is a shared instance and
// PlayersState is a singleton, so each test resets them. Handlers are built after the layouts and
// publisher they take, and they are released before the layouts in TearDown.
class LobbyWindowTest : public fixtures::GuiFixture
{
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        // Every layout goes into the map keyed by file name. layout() uses at(), so asking for a
        // name that was never loaded throws instead of returning null.
        for (const char* name : {"Title.layout", "Lobby.layout", "Chat.layout", "_CharacterSelection.layout",
                                 "Loading.layout", "AllowedMonsters.layout", "StageSelection.layout", "Pause.layout"})
            layouts[name] = guiSystem->loadLayout(name);
        stages = boost::make_shared<tolvek::StageDatabase>(harness::gameDataFolder() + "/Resources/Stages");
        const int count = stages->getStageCount();
        // The stage count is captured by value, so the settings never reach back into the
        // database. TearDown restores an empty StageCount.
        tolvek::GameSettings::setStageCount([count] { return count; });
        settings = tolvek::GameSettings::getInstance();
        // The shared settings instance survives between tests, so defaults are restored before any
        // handler reads them.
        settings->resetDefaults();
        client = boost::make_shared<tolvek_network::TolvekClient>(
            boost::make_shared<game_network::UdpPunchThroughClient>());
        publisher = boost::make_shared<RecordingPublisher>(settings, client);
        stageWindow = boost::make_shared<tolvek::StageSelectionWindowHandler>(
            layout("Lobby.layout"), layout("StageSelection.layout"), publisher, stages);
        allowedMonstersWindow =
            boost::make_shared<tolvek::AllowedMonstersWindowHandler>(layout("AllowedMonsters.layout"), publisher);
        tolvek::LobbyWindowHandler::Parts parts;
        parts.lobbyLayout = layout("Lobby.layout");
        parts.chatLayout = layout("Chat.layout");
        parts.characterSelectionLayout = layout("_CharacterSelection.layout");
        parts.loadingLayout = layout("Loading.layout");
        parts.allowedMonstersLayout = layout("AllowedMonsters.layout");
        parts.stageSelectionLayout = layout("StageSelection.layout");
        parts.pauseLayout = layout("Pause.layout");
        parts.stageSelectionWindow = stageWindow;
        parts.client = client;
        parts.publisher = publisher;
        parts.stages = stages;
        // Stage loads are only recorded, so a test can prove that no packet made the lobby ask for
        // one.
        parts.requestStageLoad = [this](const std::string& name) { loadRequests.push_back(name); };
        parts.kickHandler = boost::make_shared<tolvek::KickHandler>(client);
        parts.guiReturn = boost::make_shared<tolvek::DefaultGuiReturnBinding>();
        lobby = boost::make_shared<tolvek::LobbyWindowHandler>(parts);
        // The slot captures a raw pointer. TearDown, and the test that drops its handlers,
        // disconnect every slot before resetting the lobby, so the signal never calls a destroyed
        // handler.
        tolvek::LobbyWindowHandler* shown = lobby.get();
        settings->connectChanged([shown] { shown->onSettingsChanged(); });
        // The title layout becomes the lobby's caller; leaving the lobby with escape returns to
        // it, as the escape test checks.
        layout("Lobby.layout")->setCaller(layout("Title.layout"));
        // Collects texts shown to the user, such as the refusal of an empty monster list, so tests
        // can compare them.
        tolvek::setMessageSink([this](const std::string& text) { messages.push_back(text); });
    }

    // Undoes SetUp in reverse: the sink and the settings slots go first, then the singleton player
    // rows, then handlers before the layouts they hold. The stage count and defaults are reset
    // last, so the next test starts clean.
    void TearDown() override
    {
        tolvek::setMessageSink(tolvek::MessageSink());
        settings->changed.disconnect_all_slots();
        tolvek::PlayersState::getInstance()->players.clear();
        lobby.reset();
        allowedMonstersWindow.reset();
        stageWindow.reset();
        publisher.reset();
        client.reset();
        layouts.clear();
        tolvek::GameSettings::setStageCount(tolvek::GameSettings::StageCount());
        settings->resetDefaults();
        GuiFixture::TearDown();
    }

    // Throws for a layout not loaded in SetUp.
    boost::shared_ptr<gui::GuiLayout> layout(const std::string& name) { return layouts.at(name); }
    MyGUI::Widget* lobbyWidget(const std::string& name) { return layout("Lobby.layout")->findWidget(name); }
    std::string caption(const std::string& name)
    {
        // Reads the caption of a lobby widget cast to a text box, as UTF-8 text.
        return lobbyWidget(name)->castType<MyGUI::TextBox>()->getCaption().asUTF8();
    }
    bool visible(const std::string& name) { return lobbyWidget(name)->getVisible(); }

    // The lobby is not registered as an observer of the client in this fixture, except in the
    // hostile-peer test. So the same HostInfo is handed to both: the client to change its host
    // state, the lobby to switch to the host's controls.
    void becomeHost()
    {
        client->onMasterPacket(tcp(boost::make_shared<tolvek_network::HostInfo>()));
        lobby->onMasterPacket(tcp(boost::make_shared<tolvek_network::HostInfo>()));
    }

    // Finds the item by its text and fires the combo box's accept delegate with that index, as a
    // user's accept would. A failed ASSERT returns only from this helper; the calling test goes on
    // but is marked failed.
    void choose(const std::string& combobox, const std::string& item)
    {
        MyGUI::ComboBox* box = lobbyWidget(combobox)->castType<MyGUI::ComboBox>();
        const std::size_t index = box->findItemIndexWith(item);
        ASSERT_NE(index, MyGUI::ITEM_NONE) << item;
        box->eventComboAccept.m_event(box, index);
    }

    // Fires the click event directly, with no mouse input.
    static void press(MyGUI::Widget* widget) { widget->eventMouseButtonClick(widget); }

    // Linear search of the stage window's checkboxes by stage id. After recording a failure it
    // returns an empty pointer.
    boost::shared_ptr<tolvek::StageCheckboxHandler> stageBox(int id)
    {
        for (const auto& box : stageWindow->getCheckboxes())
            if (box->getStageId() == id)
                return box;
        ADD_FAILURE() << "no box for stage " << id;
        return boost::shared_ptr<tolvek::StageCheckboxHandler>();
    }

    // Ids 0 to count-1, the full list that random selection allows.
    std::vector<std::int32_t> everyStage() const
    {
        std::vector<std::int32_t> ids;
        for (int id = 0; id < stages->getStageCount(); ++id)
            ids.push_back(id);
        return ids;
    }

    std::map<std::string, boost::shared_ptr<gui::GuiLayout>> layouts;
    boost::shared_ptr<tolvek::StageDatabase> stages;
    boost::shared_ptr<tolvek::GameSettings> settings;
    boost::shared_ptr<tolvek_network::TolvekClient> client;
    boost::shared_ptr<RecordingPublisher> publisher;
    boost::shared_ptr<tolvek::StageSelectionWindowHandler> stageWindow;
    boost::shared_ptr<tolvek::AllowedMonstersWindowHandler> allowedMonstersWindow;
    boost::shared_ptr<tolvek::LobbyWindowHandler> lobby;
    std::vector<std::string> loadRequests;
    std::vector<std::string> messages;
};

// The cases run in order on one lobby, so state carries over. "selected again" presses the same
// checkbox back. "life mode" must set lives to 1. "four lives" only holds because life mode is
// still set from the case before.
TEST_F(LobbyWindowTest, EachHostControlSendsOneRecordWithItsSettingChanged)
{
    becomeHost();
    lobby->showLobby(layout("Title.layout"));
    struct SetterCase
    {
        const char* what;
        std::function<void()> act;
        std::function<bool(const tolvek::GameSettings&)> sent;
    };
    const SetterCase cases[] = {
        {"voice chat Disabled", [&] { choose("VoiceChatCombobox", "Disabled"); },
         [](const tolvek::GameSettings& s) { return s.voiceChatMode == tolvek::VOICE_CHAT_DISABLED; }},
        {"spectators off", [&] { press(lobbyWidget("AllowSpectatorCheckbox")); },
         [](const tolvek::GameSettings& s) { return !s.spectatorsAllowed; }},
        {"insanity off", [&] { press(lobbyWidget("InsanityCheckbox")); },
         [](const tolvek::GameSettings& s) { return !s.insanityAllowed; }},
        {"all random", [&] { press(lobbyWidget("RandomCharacterSelectionCheckbox")); },
         [](const tolvek::GameSettings& s) { return s.characterSelectionMode == tolvek::ALL_RANDOM; }},
        {"selected again", [&] { press(lobbyWidget("RandomCharacterSelectionCheckbox")); },
         [](const tolvek::GameSettings& s) { return s.characterSelectionMode == tolvek::SELECTED_CHARACTERS; }},
        {"life mode", [&] { choose("GameModeCombobox", "Life mode"); },
         [](const tolvek::GameSettings& s) { return s.gameMode == tolvek::LIFE_MODE && s.lives == 1; }},
        {"four lives", [&] { choose("NumberOfLivesCombobox", "4"); },
         [](const tolvek::GameSettings& s) { return s.lives == 4 && s.gameMode == tolvek::LIFE_MODE; }},
    };
    for (const SetterCase& entry : cases)
    {
        // Cleared per case, so the count below belongs to this action alone.
        publisher->sent.clear();
        entry.act();
        // ASSERT stops the test before front() could be read on an empty list.
        ASSERT_EQ(publisher->sent.size(), 1u) << entry.what;
        EXPECT_TRUE(entry.sent(*publisher->sent.front())) << entry.what;
    }
    // The changed signal ran first: the host's view follows.
    EXPECT_TRUE(visible("NumberOfLivesCombobox"));
    EXPECT_TRUE(visible("NumberOfLivesTitleTextbox"));
    // Only the host's combo box shows the lives; the read-only text that clients see stays hidden.
    EXPECT_FALSE(visible("NumberOfLivesTextbox"));
}

// Choosing from the stage combo box changes the settings but sends nothing, and opens the stage
// window only on the window's next handle call. For example, CHOSEN_STAGE with {2} and "Random"
// gives RANDOM_STAGE with every stage; "Choose one" always empties the list.
TEST_F(LobbyWindowTest, StageSelectionModeChoicesSetTheListAndOpenTheWindowWithoutSending)
{
    becomeHost();
    lobby->showLobby(layout("Title.layout"));
    const std::vector<std::int32_t> all = everyStage();
    // The table names stage ids up to 2, so at least three stages must exist.
    ASSERT_GE(all.size(), 3u);
    struct ComboCase
    {
        tolvek::StageSelectionMode mode;
        std::vector<std::int32_t> allowed;
        const char* item;
        tolvek::StageSelectionMode modeAfter;
        std::vector<std::int32_t> allowedAfter;
        const char* title;
    };
    const ComboCase cases[] = {
        {tolvek::CHOSEN_STAGE, {2}, "Random", tolvek::RANDOM_STAGE, all, "Check/uncheck the stages"},
        {tolvek::RANDOM_STAGE, {0, 1, 2}, "Random", tolvek::RANDOM_STAGE, {0, 1, 2}, "Check/uncheck the stages"},
        {tolvek::RANDOM_STAGE, {0, 1, 2}, "Choose one", tolvek::CHOSEN_STAGE, {}, "Select a stage"},
        {tolvek::CHOSEN_STAGE, {2}, "Choose one", tolvek::CHOSEN_STAGE, {}, "Select a stage"},
    };
    MyGUI::Widget* ok = layout("StageSelection.layout")->findWidget("OKButton");
    for (const ComboCase& entry : cases)
    {
        // Mode and list are set directly on the shared settings to start each case from a known
        // state, without going through the controls.
        settings->stageSelectionMode = entry.mode;
        settings->allowedStages = entry.allowed;
        publisher->sent.clear();
        choose("StageSelectionCombobox", entry.item);
        EXPECT_EQ(settings->stageSelectionMode, entry.modeAfter) << entry.item;
        EXPECT_EQ(settings->allowedStages, entry.allowedAfter) << entry.item;
        EXPECT_TRUE(publisher->sent.empty());
        EXPECT_FALSE(layout("StageSelection.layout")->isVisible());
        // The window opens on this call, not at the choice; the check above proved it was still
        // hidden.
        stageWindow->handle(1 / 60.0f);
        ASSERT_TRUE(layout("StageSelection.layout")->isVisible());
        EXPECT_FALSE(layout("Lobby.layout")->isEnabled());
        EXPECT_EQ(layout("StageSelection.layout")->findWidget("TitleTextbox")->castType<MyGUI::TextBox>()
                      ->getCaption().asUTF8(),
                  entry.title);
        // The OK button only appears in random mode; in choose-one mode a single click decides.
        EXPECT_EQ(ok->getVisible(), entry.modeAfter == tolvek::RANDOM_STAGE);
        for (const auto& box : stageWindow->getCheckboxes())
        {
            const bool allowed = std::count(entry.allowedAfter.begin(), entry.allowedAfter.end(),
                                            box->getStageId()) > 0;
            // In choose-one mode every box shows ticked. In random mode exactly the allowed stages
            // are ticked: in the second case boxes 0, 1 and 2, and no others.
            EXPECT_EQ(box->isTicked(), entry.modeAfter == tolvek::CHOSEN_STAGE || allowed) << box->getStageId();
        }
        // Hidden again, so the next case's visibility check starts from a closed window.
        layout("StageSelection.layout")->hide(true);
    }
    // Opening the window four times did not add checkboxes.
    EXPECT_EQ(stageWindow->getCheckboxes().size(), all.size());
}

TEST_F(LobbyWindowTest, TheStageWindowSendsOnlyOnOkOrOnTheOneStageChosen)
{
    becomeHost();
    lobby->showLobby(layout("Title.layout"));
    // Choosing "Random" from the default random mode keeps the default list, which holds every
    // stage, as the expected list below proves.
    choose("StageSelectionCombobox", "Random");
    stageWindow->handle(1 / 60.0f);
    // A click in the ticking mode only toggles.
    stageBox(0)->onClick();
    EXPECT_TRUE(publisher->sent.empty());
    press(layout("StageSelection.layout")->findWidget("OKButton"));
    // Only the OK press sends, and it sends one record with the toggled list.
    ASSERT_EQ(publisher->sent.size(), 1u);
    std::vector<std::int32_t> withoutFirst = everyStage();
    withoutFirst.erase(withoutFirst.begin());
    EXPECT_EQ(publisher->sent.back()->allowedStages, withoutFirst);
    EXPECT_FALSE(layout("StageSelection.layout")->isVisible());
    EXPECT_TRUE(layout("Lobby.layout")->isEnabled());
    EXPECT_TRUE(visible("AllowedStagesTextbox"));
    // find returning 0 means the caption starts with the heading and the first allowed stage,
    // stage 1, since stage 0 was unticked.
    EXPECT_EQ(caption("AllowedStagesTextbox").find("Allowed Stages:\n\t" + stages->getStageName(1)), 0u);

    choose("StageSelectionCombobox", "Choose one");
    stageWindow->handle(1 / 60.0f);
    // In choose-one mode one click sends at once, with just that stage and the CHOSEN_STAGE mode,
    // and closes the window.
    stageBox(2)->onClick();
    ASSERT_EQ(publisher->sent.size(), 2u);
    EXPECT_EQ(publisher->sent.back()->allowedStages, std::vector<std::int32_t>{2});
    EXPECT_EQ(publisher->sent.back()->stageSelectionMode, tolvek::CHOSEN_STAGE);
    EXPECT_FALSE(layout("StageSelection.layout")->isVisible());
    EXPECT_TRUE(layout("Lobby.layout")->isEnabled());
    EXPECT_TRUE(visible("StageSelectedImagebox"));
    EXPECT_TRUE(visible("AllowedStagesTextbox"));
    // With one stage chosen, the caption is exactly the heading and that one stage's name.
    EXPECT_EQ(caption("AllowedStagesTextbox"), "Allowed Stages:\n\t" + stages->getStageName(2));
}

// Keys move through the open list without accepting: the stage window opens
// at once, and the host's box must read the mode it opened for, as the
// clients' text does.
TEST_F(LobbyWindowTest, TheHostsStageModeBoxReadsTheModeChosenByKeys)
{
    // Two presses with key focus on the combo box change the selection without an accept event;
    // the assert below shows they reach choose-one mode.
    const int downKey = 208;
    becomeHost();
    lobby->showLobby(layout("Title.layout"));
    MyGUI::ComboBox* box = lobbyWidget("StageSelectionCombobox")->castType<MyGUI::ComboBox>();
    ASSERT_EQ(box->getCaption().asUTF8(), "Random");
    MyGUI::InputManager::getInstance().setKeyFocusWidget(box);
    for (int press = 0; press < 2; ++press)
    {
        guiSystem->buttonPressed(downKey, 0, 0);
        guiSystem->buttonReleased(downKey, 0);
    }
    // The mode changed even though no accept fired; that is why the box's caption must follow it.
    ASSERT_EQ(settings->stageSelectionMode, tolvek::CHOSEN_STAGE);
    stageWindow->handle(1 / 60.0f);
    ASSERT_TRUE(layout("StageSelection.layout")->isVisible());
    stageBox(2)->onClick();
    // After the window closes, the host's box must read the mode, just like the text clients see.
    EXPECT_EQ(box->getCaption().asUTF8(), "Choose one");
    EXPECT_EQ(caption("StageSelectionTextbox"), "Choose one");
}

// The two windows outlive their handlers, which must leave nothing behind
// that would call into them.
TEST_F(LobbyWindowTest, TheStageAndMonsterWindowsOutliveTheirHandlers)
{
    // Slots go before the lobby, so no settings change can reach the released handler.
    settings->changed.disconnect_all_slots();
    lobby.reset();
    stageWindow.reset();
    allowedMonstersWindow.reset();
    // The layouts stay alive in the fixture's map after their handlers are gone, so their buttons
    // can still be pressed.
    boost::shared_ptr<gui::GuiLayout> stagesWindow = layout("StageSelection.layout");
    stagesWindow->show();
    press(stagesWindow->findWidget("OKButton"));
    boost::shared_ptr<gui::GuiLayout> monstersWindow = layout("AllowedMonsters.layout");
    monstersWindow->show();
    for (const char* name : {"AddMonsterButton", "RemoveMonsterButton", "OkButton"})
        press(monstersWindow->findWidget(name));
    // Neither window's buttons sent a record or showed a message once the handlers were released.
    EXPECT_TRUE(publisher->sent.empty());
    EXPECT_TRUE(messages.empty());
}

TEST_F(LobbyWindowTest, TheAllowedMonstersWindowRefusesAnEmptyListAndKeepsTheSettings)
{
    becomeHost();
    lobby->showLobby(layout("Title.layout"));
    boost::shared_ptr<gui::GuiLayout> window = layout("AllowedMonsters.layout");
    // The button opens the monster window, which the later escape test shows also disables the
    // lobby.
    press(lobbyWidget("AllowedMonstersButton"));
    ASSERT_TRUE(window->isVisible());
    MyGUI::ListBox* monsters = window->findWidget("MonstersListbox")->castType<MyGUI::ListBox>();
    MyGUI::ListBox* allowed = window->findWidget("AllowedMonstersListbox")->castType<MyGUI::ListBox>();
    auto items = [](MyGUI::ListBox* list) {
        std::vector<std::string> names;
        for (std::size_t item = 0; item < list->getItemCount(); ++item)
            names.push_back(list->getItemNameAt(item).asUTF8());
        return names;
    };
    // By default all four monsters are allowed, in the order their codes name them.
    EXPECT_EQ(items(allowed), (std::vector<std::string>{"Lurker", "Phantom", "Mary", "Fallen"}));

    // Each removal needs a selected item, so the first row is selected before every press until
    // the list is empty.
    while (allowed->getItemCount() > 0)
    {
        allowed->setIndexSelected(0);
        press(window->findWidget("RemoveMonsterButton"));
    }
    press(window->findWidget("OkButton"));
    // OK with an empty list shows one message, sends nothing, leaves the window open and leaves
    // the settings unchanged.
    EXPECT_EQ(messages, std::vector<std::string>{"Please add at least one monster to the Allowed Monsters list"});
    EXPECT_TRUE(publisher->sent.empty());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(settings->allowedMonsters, std::vector<bool>(4, true));

    // Index 3 of the full list is "Fallen". Adding it twice leaves a single entry, so adding skips
    // duplicates.
    for (int twice = 0; twice < 2; ++twice)
    {
        monsters->setIndexSelected(3);
        press(window->findWidget("AddMonsterButton"));
    }
    EXPECT_EQ(items(allowed), std::vector<std::string>{"Fallen"});
    press(window->findWidget("OkButton"));
    ASSERT_EQ(publisher->sent.size(), 1u);
    // The record holds exactly the allowed list as a mask over the four codes; the removals before
    // the refusal stayed in the window.
    EXPECT_EQ(publisher->sent.back()->allowedMonsters, (std::vector<bool>{false, false, false, true}));
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(layout("Lobby.layout")->isEnabled());
    EXPECT_EQ(caption("AllowedMonstersListTextbox"), "Fallen");
}

TEST_F(LobbyWindowTest, AClientReadsTheHostsSettingsAndSwitchesToHostModeOnHostInfo)
{
    // A client, never told it hosts, sees read-only texts instead of controls, and no start or
    // kick buttons.
    lobby->showLobby(layout("Title.layout"));
    EXPECT_TRUE(visible("GameModeTextbox"));
    EXPECT_FALSE(visible("GameModeCombobox"));
    EXPECT_FALSE(visible("StartGameButton"));
    EXPECT_FALSE(visible("Player2KickButton"));

    auto record = boost::make_shared<tolvek::GameSettings>();
    record->assign(*settings);
    record->gameMode = tolvek::LIFE_MODE;
    record->lives = 3;
    record->characterSelectionMode = tolvek::ALL_RANDOM;
    record->allowedMonsters = {true, false, true, false};
    tolvek_network::Sender stranger;
    stranger.playerId = 3;
    // A record from a sender that is not the host is ignored, even with a player id; the text
    // keeps the default mode.
    lobby->onPeerPacket(udp(record, address(40001)), stranger);
    EXPECT_EQ(caption("GameModeTextbox"), "Normal mode");

    tolvek_network::Sender host;
    host.fromHost = true;
    lobby->onPeerPacket(udp(record, address(40000)), host);
    // Only a record marked as from the host updates the client's view.
    EXPECT_EQ(caption("GameModeTextbox"), "Life mode");
    EXPECT_TRUE(visible("NumberOfLivesTextbox"));
    EXPECT_FALSE(visible("NumberOfLivesCombobox"));
    EXPECT_EQ(caption("NumberOfLivesTextbox"), "3");
    EXPECT_EQ(caption("RandomCharacterSelectionTextbox"), "Yes");
    EXPECT_FALSE(visible("ChooseCharacterButton"));
    // Allowed monsters are listed by name in code order, one per line: the mask {true, false,
    // true, false} gives codes 0 and 2.
    EXPECT_EQ(caption("AllowedMonstersListTextbox"), "Lurker\nMary");
    // A greeting at a client sends nothing.
    lobby->onPeerPacket(udp(boost::make_shared<tolvek::Greetings>("Ann", 2), address(40000)), host);
    EXPECT_TRUE(publisher->sent.empty());

    // Becoming host later swaps the texts for controls that start from the settings already
    // received.
    becomeHost();
    EXPECT_FALSE(visible("GameModeTextbox"));
    EXPECT_TRUE(visible("GameModeCombobox"));
    EXPECT_TRUE(visible("StartGameButton"));
    EXPECT_TRUE(visible("NumberOfLivesCombobox"));
    // Lives are listed from 1, so 3 lives is item 2.
    EXPECT_EQ(lobbyWidget("NumberOfLivesCombobox")->castType<MyGUI::ComboBox>()->getIndexSelected(), 2u);
    // No greeting was answered while this copy was a client, so no row has a kick button.
    for (int row = 0; row < tolvek::LobbyWindowHandler::ROWS; ++row)
        EXPECT_FALSE(lobby->getKickButton(row).isVisible()) << row;
}

TEST_F(LobbyWindowTest, TheHostAnswersAGreetingByItsSenderOnly)
{
    becomeHost();
    lobby->showLobby(layout("Title.layout"));
    // The message names row 4; the game client admitted the sender as player 2.
    tolvek_network::Sender sender;
    sender.playerId = 2;
    // The kick button follows the admitted player id 2, not the row 4 that the greeting names, and
    // the host answers with one settings record.
    lobby->onPeerPacket(udp(boost::make_shared<tolvek::Greetings>("Ann", 4), address(40002)), sender);
    EXPECT_EQ(publisher->sent.size(), 1u);
    EXPECT_TRUE(lobby->getKickButton(2).isVisible());
    EXPECT_TRUE(visible("Player2KickButton"));
    EXPECT_FALSE(lobby->getKickButton(4).isVisible());

    tolvek_network::Sender nobody;
    // A default Sender carries no player id, so its greeting gets no answer and shows no button.
    lobby->onPeerPacket(udp(boost::make_shared<tolvek::Greetings>("Bob", 3), address(40003)), nobody);
    EXPECT_EQ(publisher->sent.size(), 1u);
    EXPECT_FALSE(lobby->getKickButton(3).isVisible());

    // A record from a peer never reaches the host's settings.
    auto record = boost::make_shared<tolvek::GameSettings>();
    record->assign(*settings);
    record->lives = 6;
    lobby->onPeerPacket(udp(record, address(40002)), sender);
    // The peer's record is dropped: lives keep the default of 1.
    EXPECT_EQ(settings->lives, 1);

    // Removing the player hides its kick button again.
    lobby->onMasterPacket(tcp(boost::make_shared<tolvek_network::RemovePlayer>(2)));
    EXPECT_FALSE(lobby->getKickButton(2).isVisible());
}

TEST_F(LobbyWindowTest, RowsShowTheirPlayersPictureAndTheLobbyIsKeptAsAScreenshot)
{
    becomeHost();
    lobby->showLobby(layout("Title.layout"));
    boost::shared_ptr<tolvek::PlayersState> players = tolvek::PlayersState::getInstance();
    // Showing the lobby as host leaves five player rows.
    ASSERT_EQ(players->players.size(), 5u);
    boost::shared_ptr<tolvek::PlayerInfo> row = players->getPlayer(3);
    row->name = "Ann";
    row->character = tolvek::SURVIVOR_3;
    // Changing the fields alone does not redraw; refreshRow pushes the row's name and picture to
    // the lobby.
    players->refreshRow(*row);
    EXPECT_EQ(caption("Player3NameTextbox"), "Ann");
    EXPECT_EQ(caption("Player1NameTextbox"), "");

    // The cursor is hidden so it cannot cover the pixels sampled below.
    gui::MouseCursor::getInstance()->hide();
    graphics->renderOneFrame();
    const std::string file = setup.file("lobby.png");
    harness::writeWindowToPng(graphics->getRenderWindow(), file);
    // A copy is kept in the working directory as a picture of the host's lobby.
    boost::filesystem::copy_file(file, boost::filesystem::current_path() / "lobby-host.png",
                                 boost::filesystem::copy_option::overwrite_if_exists);
    Ogre::Image image = harness::loadPng(file);
    auto centre = [&](int rowIndex) {
        const MyGUI::IntCoord coord = lobbyWidget("Player" + std::to_string(rowIndex) + "Imagebox")->getAbsoluteCoord();
        // Samples the centre pixel of a row's picture box in the saved frame.
        return image.getColourAt(coord.left + coord.width / 2, coord.top + coord.height / 2, 0);
    };
    // "char_3.png" is yellow, "no_char.png" grey.
    const Ogre::ColourValue three = centre(3), free = centre(1);
    EXPECT_GT(three.r, 0.9f);
    EXPECT_GT(three.g, 0.9f);
    EXPECT_LT(three.b, 0.1f);
    // Each channel of the empty row's grey is allowed within 0.05 of 0.5.
    EXPECT_NEAR(free.r, 0.5f, 0.05f);
    EXPECT_NEAR(free.g, 0.5f, 0.05f);
    EXPECT_NEAR(free.b, 0.5f, 0.05f);
}

TEST_F(LobbyWindowTest, ALobbyLeftUnderAWindowThatKeptItComesBackUsable)
{
    becomeHost();
    lobby->showLobby(layout("Title.layout"));
    // Opening the monster window disables the lobby beneath it, as the assert checks.
    press(lobbyWidget("AllowedMonstersButton"));
    ASSERT_FALSE(layout("Lobby.layout")->isEnabled());
    // Escape leaves both the lobby and the open window, returns to the title, and the client stops
    // being host.
    lobby->buttonPressed(ESCAPE, 0, 0);
    EXPECT_FALSE(layout("Lobby.layout")->isVisible());
    EXPECT_FALSE(layout("AllowedMonsters.layout")->isVisible());
    EXPECT_TRUE(layout("Title.layout")->isVisible());
    EXPECT_FALSE(client->isHost());
    // Escape with the lobby hidden does nothing.
    lobby->buttonPressed(ESCAPE, 0, 0);
    EXPECT_TRUE(layout("Title.layout")->isVisible());

    lobby->showLobby(layout("Title.layout"));
    // Showing the lobby again enables it, even though it was left disabled.
    EXPECT_TRUE(layout("Lobby.layout")->isEnabled());
    EXPECT_FALSE(layout("Title.layout")->isVisible());
}

TEST_F(LobbyWindowTest, AHostilePeerChangesNeitherTheHostsSettingsNorItsStage)
{
    // Player 2 is admitted from its own port; the lobby hears what the game
    // client's rules let through.
    const int peerPort = 40002;
    // The lobby listens through the client this time, so only what the client's rules pass reaches
    // it.
    client->setSessionFacts(boost::make_shared<session_harness::FakeFacts>());
    client->addObserver(lobby, tolvek::observer_place::LOBBY_WINDOW_HANDLER);
    // Hosts a session that admits player 2 from peerPort; handle lets the client act on it before
    // any packet arrives.
    session_harness::host(*client, {{2, peerPort}});
    client->handle(1 / 60.0f);
    lobby->showLobby(layout("Title.layout"));
    publisher->sent.clear();

    auto forged = boost::make_shared<tolvek::GameSettings>();
    forged->assign(*settings);
    forged->lives = 6;
    forged->allowedMonsters = {false, false, false, true};
    // Each packet goes to the client, not to the lobby, so the client's filtering applies.
    auto send = [&](auto record) { client->onPeerPacket(udp(record, address(peerPort))); };
    send(forged);
    send(boost::make_shared<tolvek::StageInfo>("Black_Lake_Woods", 5));
    send(boost::make_shared<tolvek::Greetings>("Mallory", 3));
    // A name with a leading prefix, sent for row 2.
    send(boost::make_shared<tolvek::Greetings>("#FF0000Mallory", 2));
    send(boost::make_shared<tolvek::Greetings>("Mallory", 2));
    // Fifty repeats of the same greeting still yield the single answer checked below.
    for (int flood = 0; flood < 50; ++flood)
        send(boost::make_shared<tolvek::Greetings>("Mallory", 2));
    // One handle call after all packets, so anything the client queues is delivered before the
    // checks.
    client->handle(1 / 60.0f);

    EXPECT_EQ(settings->lives, 1);
    EXPECT_EQ(settings->allowedMonsters, std::vector<bool>(4, true));
    // The stage message led to no load request and no loading screen; the lobby stays up.
    EXPECT_TRUE(loadRequests.empty());
    EXPECT_FALSE(layout("Loading.layout")->isVisible());
    EXPECT_TRUE(layout("Lobby.layout")->isVisible());
    // One honest greeting, one answer, and only its sender's kick button.
    ASSERT_EQ(publisher->sent.size(), 1u);
    // The one answer carries the host's own lives, not the forged 6.
    EXPECT_EQ(publisher->sent.front()->lives, 1);
    EXPECT_TRUE(lobby->getKickButton(2).isVisible());
    EXPECT_FALSE(lobby->getKickButton(3).isVisible());
}

// A stage that loads while the lobby still shows (the host's next stage, kept
// while this copy left the last one) takes the lobby down, as the loading
// screen does on the way in.
TEST_F(LobbyWindowTest, AStageLoadedFromTheLobbyTakesItDown)
{
    lobby->showLobby(layout("Title.layout"));
    ASSERT_TRUE(layout("Lobby.layout")->isVisible());
    // Loading a stage while the lobby shows hides the lobby and the mouse cursor.
    lobby->onStageLoaded();
    EXPECT_FALSE(layout("Lobby.layout")->isVisible());
    EXPECT_FALSE(gui::MouseCursor::getInstance()->isVisible());
}

} // namespace lobby_window_test
