/*
 * Runs the lobby window: builds handlers for its buttons and setting controls, ties five player
 * rows to the shared PlayersState, and switches between host mode, with settings on controls, and
 * client mode, with settings in text boxes. Showing the layout runs onShown, which picks the mode
 * from the client; onSettingsChanged rewrites every text box and the stage widgets from the
 * publisher's GameSettings. Kick buttons see every network packet; a HostInfo answer makes this
 * copy host, a greeting makes the host resend the settings, and only settings packets from the
 * host are stored. inGame, set on stage load and cleared on unload, stops the HostInfo, greeting
 * and start button reactions during a game.
 */
#include "game/ui/LobbyWindowHandler.h"

#include <vector>

#include <boost/make_shared.hpp>
#include <boost/weak_ptr.hpp>

#include "engine/media/gui/MouseCursor.h"
#include "game/accounts/MasterAnswers.h"
#include "game/protocol/GameSettings.h"
#include "game/protocol/Greetings.h"
#include "game/protocol/HostInfo.h"
#include "game/protocol/LeaveGameRequest.h"
#include "game/protocol/PlayersState.h"
#include "game/rules/StageDatabase.h"
#include "game/ui/LobbyNames.h"

namespace tolvek
{

namespace
{

// buttonPressed treats this key code like the bound return button and leaves a visible lobby.
const int ESCAPE = 1;
const char* const YES = "Yes";
const char* const NO = "No";

// The text box and the control of each setting that has both, in the order
// they are switched.
const char* const SETTING_WIDGETS[][2] = {{"VoiceChatTextbox", "VoiceChatCombobox"},
                                          {"AllowSpectatorTextbox", "AllowSpectatorCheckbox"},
                                          {"InsanityTextbox", "InsanityCheckbox"},
                                          {"RandomCharacterSelectionTextbox", "RandomCharacterSelectionCheckbox"},
                                          {"StageSelectionTextbox", "StageSelectionCombobox"},
                                          {"GameModeTextbox", "GameModeCombobox"}};

// Builds a row widget's name, e.g. row 2 and "KickButton" give "Player2KickButton".
std::string rowWidget(int row, const char* kind)
{
    return "Player" + std::to_string(row) + kind;
}

template <class T>
T* as(MyGUI::Widget* widget)
{
    return widget->castType<T>();
}

} // namespace

LobbyWindowHandler::LobbyWindowHandler(const Parts& parts)
    : NetworkObserver(false), client(parts.client),
      publisher(parts.publisher), stages(parts.stages), guiReturn(parts.guiReturn), lobbyLayout(parts.lobbyLayout),
      stageSelectionLayout(parts.stageSelectionLayout), loadingLayout(parts.loadingLayout),
      kickHandler(parts.kickHandler)
{
    // Entering the lobby brings the chat and closes what a game left open;
    // leaving it closes every window that belongs to it. The windows hold
    // the lobby as their caller, so the lobby holds them weakly.
    typedef boost::weak_ptr<gui::GuiLayout> Window;
    // Locking each weak pointer skips windows already destroyed, so the lobby never touches a
    // window that is gone.
    auto hideAll = [](const std::vector<Window>& windows) {
        for (const Window& window : windows)
            if (boost::shared_ptr<gui::GuiLayout> layout = window.lock())
                layout->hide(false);
    };
    const Window chat = parts.chatLayout;
    const std::vector<Window> closedOnEntry = {parts.pauseLayout, parts.characterSelectionLayout};
    const std::vector<Window> closedOnLeave = {parts.chatLayout, parts.characterSelectionLayout,
                                               parts.allowedMonstersLayout, parts.stageSelectionLayout};
    lobbyLayout->connectShown([this] { onShown(); });
    // The lambdas keep their own copies of the weak pointers and lists, because the constructor's
    // locals are gone by the time the layout is shown or hidden.
    lobbyLayout->connectShown([chat, closedOnEntry, hideAll] {
        if (boost::shared_ptr<gui::GuiLayout> layout = chat.lock())
            layout->show();
        hideAll(closedOnEntry);
    });
    lobbyLayout->connectHidden([closedOnLeave, hideAll] { hideAll(closedOnLeave); });
    buildHandlers(parts);
    addPlayerRows(parts);
}

// The row display callback captures this, so it is swapped for an empty one before the lobby goes
// away; otherwise PlayersState could later call into a destroyed lobby.
LobbyWindowHandler::~LobbyWindowHandler()
{
    PlayersState::getInstance()->setRowDisplay(PlayersState::RowDisplay());
}

// Looks up every lobby widget by name in the lobby layout and wraps the interactive ones in
// handlers; text boxes and the image box are kept as plain pointers from the layout.
void LobbyWindowHandler::buildHandlers(const Parts& parts)
{
    startGameButton = boost::make_shared<StartGameButtonHandler>(widget("StartGameButton"), lobbyLayout,
                                                                 loadingLayout, client, stages,
                                                                 parts.requestStageLoad);
    chooseCharacterButton = boost::make_shared<gui::WindowCallerButtonHandler>(
        widget("ChooseCharacterButton"), lobbyLayout, parts.characterSelectionLayout, true);
    allowedMonstersButton = boost::make_shared<gui::WindowCallerButtonHandler>(
        widget("AllowedMonstersButton"), lobbyLayout, parts.allowedMonstersLayout, true);
    voiceChatCombobox =
        boost::make_shared<VoiceChatComboboxHandler>(as<MyGUI::ComboBox>(widget("VoiceChatCombobox")), publisher);
    allowSpectatorCheckbox = boost::make_shared<AllowSpectatorCheckboxHandler>(
        as<MyGUI::Button>(widget("AllowSpectatorCheckbox")), publisher);
    allowInsanityCheckbox =
        boost::make_shared<AllowInsanityCheckboxHandler>(as<MyGUI::Button>(widget("InsanityCheckbox")), publisher);
    randomCharacterCheckbox = boost::make_shared<RandomCharacterSelectionCheckboxHandler>(
        as<MyGUI::Button>(widget("RandomCharacterSelectionCheckbox")), publisher);
    stageSelectionCombobox = boost::make_shared<StageSelectionComboboxHandler>(
        as<MyGUI::ComboBox>(widget("StageSelectionCombobox")), parts.stageSelectionWindow, publisher, stages);
    gameModeCombobox =
        boost::make_shared<GameModeComboboxHandler>(as<MyGUI::ComboBox>(widget("GameModeCombobox")), publisher);
    numberOfLivesCombobox = boost::make_shared<NumberOfLivesComboboxHandler>(
        as<MyGUI::ComboBox>(widget("NumberOfLivesCombobox")), publisher);
    voiceChatTextbox = textBox("VoiceChatTextbox");
    allowSpectatorTextbox = textBox("AllowSpectatorTextbox");
    insanityTextbox = textBox("InsanityTextbox");
    randomCharacterSelectionTextbox = textBox("RandomCharacterSelectionTextbox");
    allowedMonstersListTextbox = textBox("AllowedMonstersListTextbox");
    allowedMonstersTextbox = textBox("AllowedMonstersTextbox");
    stageSelectionTextbox = textBox("StageSelectionTextbox");
    allowedStagesTextbox = textBox("AllowedStagesTextbox");
    gameModeTextbox = textBox("GameModeTextbox");
    numberOfLivesTextbox = textBox("NumberOfLivesTextbox");
    numberOfLivesTitleTextbox = textBox("NumberOfLivesTitleTextbox");
    stageSelectedImagebox = as<MyGUI::ImageBox>(widget("StageSelectedImagebox"));
    leaveButton = boost::make_shared<LeaveLobbyButtonHandler>(widget("BackButton"), lobbyLayout, client);
}

// The players' list gets its five rows here, once: the row index is the player
// id, and the lobby shows each row on the widgets it keeps under that id.
void LobbyWindowHandler::addPlayerRows(const Parts& parts)
{
    boost::shared_ptr<PlayersState> players = PlayersState::getInstance();
    for (int row = 0; row < ROWS; ++row)
    {
        boost::shared_ptr<PlayerInfo> player = boost::make_shared<PlayerInfo>();
        // The id is the list's size before addPlayer, so it is the index the new player takes;
        // with an empty list, rows 0 to 4 get ids 0 to 4.
        const int id = static_cast<int>(players->players.size());
        // emplace inserts nothing when the id is already in the map, and the reference then points
        // at the row kept from before.
        LobbyPlayerRow& shown =
            playerRows
                .emplace(id, LobbyPlayerRow(as<MyGUI::ImageBox>(widget(rowWidget(row, "Imagebox"))),
                                            textBox(rowWidget(row, "NameTextbox"))))
                .first->second;
        // The row first shows an empty PlayerInfo, before the player joins the shared list.
        shown.refresh(*player);
        players->addPlayer(player);
        // Kick buttons are indexed by row, not by player id.
        kickButtons[row] =
            boost::make_shared<KickButtonHandler>(widget(rowWidget(row, "KickButton")), client, parts.kickHandler, row);
    }
    // For each id PlayersState passes, the matching row is redrawn; ids without a row are ignored.
    players->setRowDisplay([this](int id, const PlayerInfo& player) {
        auto found = playerRows.find(id);
        if (found != playerRows.end())
            found->second.refresh(player);
    });
}

void LobbyWindowHandler::showLobby(boost::shared_ptr<gui::GuiLayout> from)
{
    if (from)
        from->hide(false);
    lobbyLayout->show();
}

void LobbyWindowHandler::onShown()
{
    // A lobby hidden under a window that kept it comes back disabled.
    lobbyLayout->enable();
    // Clients stop here: enterClientMode has already filled the text boxes and hidden the kick
    // buttons.
    if (!client->isHost())
    {
        enterClientMode();
        return;
    }
    enterHostMode();
    // After host mode has set the controls, this fills what the host still reads as text, such as
    // the allowed monsters list, the allowed stages and the stage picture.
    onSettingsChanged();
    for (const auto& kickButton : kickButtons)
        kickButton->setVisible(kickButton->isVisible());
}

void LobbyWindowHandler::enterHostMode()
{
    startGameButton->show();
    allowedMonstersButton->show();
    // The allowed monsters text stays visible in both modes; only its button is for the host.
    allowedMonstersTextbox->setVisible(true);
    showSettingControls(true);
    // The lives widgets need their own pass because they are not in SETTING_WIDGETS and depend on
    // the game mode as well as on being host.
    refreshLivesWidgets();
    refreshControls();
}

void LobbyWindowHandler::enterClientMode()
{
    startGameButton->hide();
    allowedMonstersButton->hide();
    allowedMonstersTextbox->setVisible(true);
    showSettingControls(false);
    refreshLivesWidgets();
    onSettingsChanged();
    // Kick buttons are hidden through their widgets directly, found by row name, not through their
    // handlers.
    for (int row = 0; row < ROWS; ++row)
        widget(rowWidget(row, "KickButton"))->setVisible(false);
}

void LobbyWindowHandler::showSettingControls(bool host)
{
    // Example: for the host, "VoiceChatTextbox" is hidden and "VoiceChatCombobox" shown; a client
    // gets the reverse.
    for (const auto& pair : SETTING_WIDGETS)
    {
        widget(pair[0])->setVisible(!host);
        widget(pair[1])->setVisible(host);
    }
}

void LobbyWindowHandler::refreshControls()
{
    voiceChatCombobox->refresh();
    allowSpectatorCheckbox->refresh();
    allowInsanityCheckbox->refresh();
    randomCharacterCheckbox->refresh();
    stageSelectionCombobox->refresh();
    gameModeCombobox->refresh();
    numberOfLivesCombobox->refresh();
}

void LobbyWindowHandler::onSettingsChanged()
{
    // Rewrites every read-only view from the settings in one pass, so it can follow any single
    // change; it sends nothing.
    const GameSettings& current = settings();
    allowedMonstersListTextbox->setCaption(allowedMonstersText());
    allowSpectatorTextbox->setCaption(current.spectatorsAllowed ? YES : NO);
    insanityTextbox->setCaption(current.insanityAllowed ? YES : NO);
    const bool random = current.characterSelectionMode == ALL_RANDOM;
    // With every character random there is nothing to choose, so the character button hides.
    if (random)
        chooseCharacterButton->hide();
    else
        chooseCharacterButton->show();
    randomCharacterSelectionTextbox->setCaption(random ? YES : NO);
    voiceChatTextbox->setCaption(voiceChatModeName(current.voiceChatMode));
    stageSelectionTextbox->setCaption(stageSelectionModeName(current.stageSelectionMode));
    gameModeTextbox->setCaption(gameModeName(current.gameMode));
    refreshLivesWidgets();
    numberOfLivesTextbox->setCaption(std::to_string(current.lives));
    refreshAllowedStages();
    refreshStageImage();
}

void LobbyWindowHandler::refreshLivesWidgets()
{
    // Example: life mode as host shows the title and the combobox; life mode as client shows the
    // title and the text box; normal mode hides all three.
    const bool lifeMode = settings().gameMode == LIFE_MODE;
    const bool host = client->isHost();
    numberOfLivesTitleTextbox->setVisible(lifeMode);
    numberOfLivesTextbox->setVisible(lifeMode && !host);
    widget("NumberOfLivesCombobox")->setVisible(lifeMode && host);
}

// The stage chosen in "Choose one" is named here too: its picture alone
// leaves a player without a picture for it not knowing where the game goes.
void LobbyWindowHandler::refreshAllowedStages()
{
    const GameSettings& current = settings();
    // Random mode lists its stages even when the list is empty; chosen mode lists them only with
    // exactly one stage set, so right after "Choose one" empties the list the box hides.
    const bool shown = current.stageSelectionMode == RANDOM_STAGE || current.allowedStages.size() == 1;
    allowedStagesTextbox->setVisible(shown);
    if (shown)
        allowedStagesTextbox->setCaption(allowedStagesText());
}

void LobbyWindowHandler::refreshStageImage()
{
    const GameSettings& current = settings();
    // The size check guards front(); example: stage id 7 loads the texture "stage_7.png".
    const bool chosen = current.stageSelectionMode == CHOSEN_STAGE && current.allowedStages.size() == 1;
    stageSelectedImagebox->setVisible(chosen);
    if (chosen)
        stageSelectedImagebox->setImageTexture("stage_" + std::to_string(current.allowedStages.front()) + ".png");
}

std::string LobbyWindowHandler::allowedMonstersText() const
{
    std::string text;
    // The vector's index is the monster kind; example {true, false, true} gives the names of kinds
    // 0 and 2 on two lines, and with none allowed the text is empty.
    const std::vector<bool>& allowed = settings().allowedMonsters;
    for (std::size_t kind = 0; kind < allowed.size(); ++kind)
    {
        if (!allowed[kind])
            continue;
        if (!text.empty())
            text += "\n";
        text += monsterNameFromIndex(static_cast<int>(kind));
    }
    return text;
}

std::string LobbyWindowHandler::allowedStagesText() const
{
    // With no allowed stages only the header line is returned; each id adds a line with a tab and
    // the database's name for that id.
    std::string text = "Allowed Stages:";
    for (std::int32_t id : settings().allowedStages)
        text += "\n\t" + stages->getStageName(id);
    return text;
}

void LobbyWindowHandler::onMasterPacket(boost::shared_ptr<network::TcpPacket> packet)
{
    // Every master packet reaches each kick button first, whatever its label and even during a
    // game.
    for (const auto& kickButton : kickButtons)
        kickButton->onRemovePlayer(*packet);
    if (inGame || packet->label() != tolvek_network::HostInfo::LABEL)
        return;
    // The session asked for exists: this copy hosts it, so far alone.
    enterHostMode();
    for (const auto& kickButton : kickButtons)
        kickButton->setVisible(false);
}

void LobbyWindowHandler::onPeerPacket(boost::shared_ptr<network::UdpPacket> packet,
                                      const tolvek_network::Sender& sender)
{
    // Each kick button sees every peer packet and its sender before the label is checked.
    for (const auto& kickButton : kickButtons)
        kickButton->onGreetings(*packet, sender);
    switch (packet->label())
    {
    // A greeting sends nothing when this copy is not host, during a game, or when the sender has
    // no player id.
    case Greetings::LABEL:
        // The newcomer that greeted gets the current settings.
        if (client->isHost() && !inGame && sender.playerId != tolvek_network::Sender::NO_PLAYER)
            publisher->send();
        break;
    case GameSettings::LABEL:
        // Only the host's word sets the rules; receiving emits changed.
        if (sender.fromHost)
            settings().receive(*packet);
        break;
    default: break;
    }
    // Runs after the settings are stored, so a host settings packet is applied before the start
    // button sees it.
    if (!inGame && sender.fromHost)
        startGameButton->onPeerPacket(*packet);
}

void LobbyWindowHandler::buttonPressed(int code, int /*device*/, unsigned char /*text*/)
{
    // Either key leaves only while the lobby is visible; elsewhere it does nothing here.
    if ((code == ESCAPE || code == guiReturn->guiReturnButton()) && lobbyLayout->isVisible())
        leave();
}

void LobbyWindowHandler::leave()
{
    // Leaving by key goes through the leave button's own click handler, so both ways of leaving
    // act the same.
    leaveButton->onClick();
}

void LobbyWindowHandler::onStageLoaded()
{
    loadingLayout->hide(true);
    // The host's next stage, announced while this copy was still leaving the
    // last one, loads straight from the lobby.
    if (lobbyLayout->isVisible())
    {
        lobbyLayout->hide(false);
        gui::MouseCursor::getInstance()->hide();
    }
    // From here on, HostInfo answers, greetings and start button packets are ignored until
    // onStageUnloaded.
    inGame = true;
}

void LobbyWindowHandler::onStageUnloaded()
{
    inGame = false;
}

} // namespace tolvek
