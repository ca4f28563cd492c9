/*
 * Declares the lobby window handler, the Parts bundle of windows and services it is built from,
 * and its private handlers and widget pointers. The lobby hears network packets as a
 * NetworkObserver and keys as an InputHandler, and it finds every widget by name in the lobby
 * layout. One SettingsPublisher is shared by the lobby and every setting handler, and settings()
 * reads through it.
 */
#pragma once

#include <array>
#include <map>
#include <string>

#include <boost/shared_ptr.hpp>
#include <MyGUI.h>

#include "engine/media/gui/GuiLayout.h"
#include "engine/media/gui/WindowCallerButtonHandler.h"
#include "engine/media/input/InputHandler.h"
#include "game/accounts/GuiReturnBinding.h"
#include "game/session/NetworkObserver.h"
#include "game/session/TolvekClient.h"
#include "game/ui/LobbyButtonHandlers.h"
#include "game/ui/LobbyPlayerRow.h"
#include "game/ui/LobbySettingHandlers.h"
#include "game/ui/SettingsPublisher.h"

namespace tolvek
{

class StageDatabase;
class StageSelectionWindowHandler;

// The lobby: the five players' rows, the session's settings and the buttons
// to start, choose a character, choose the monsters and leave. The host edits
// the settings on controls; the others read them in text boxes.
class LobbyWindowHandler : public tolvek_network::NetworkObserver, public input::InputHandler
{
public:
    // Number of player rows and kick buttons; the row widget names run from Player0 to Player4.
    static constexpr int ROWS = 5;

    // Everything the lobby works with, built before it.
    struct Parts
    {
        boost::shared_ptr<gui::GuiLayout> lobbyLayout;
        boost::shared_ptr<gui::GuiLayout> chatLayout;
        boost::shared_ptr<gui::GuiLayout> characterSelectionLayout;
        boost::shared_ptr<gui::GuiLayout> loadingLayout;
        boost::shared_ptr<gui::GuiLayout> allowedMonstersLayout;
        boost::shared_ptr<gui::GuiLayout> stageSelectionLayout;
        boost::shared_ptr<gui::GuiLayout> pauseLayout;
        boost::shared_ptr<StageSelectionWindowHandler> stageSelectionWindow;
        boost::shared_ptr<tolvek_network::TolvekClient> client;
        boost::shared_ptr<SettingsPublisher> publisher;
        boost::shared_ptr<const StageDatabase> stages;
        // Handed on to the start game button.
        StageLoadRequest requestStageLoad;
        // Given to every row's kick button and returned by getKickHandler.
        boost::shared_ptr<KickHandler> kickHandler;
        // Supplies the key code that, like the escape code, leaves the lobby.
        boost::shared_ptr<GuiReturnBinding> guiReturn;
    };

    explicit LobbyWindowHandler(const Parts& parts);
    ~LobbyWindowHandler() override;

    // The host and join windows leave for the lobby; leaving it brings the
    // title window back.
    void showLobby(boost::shared_ptr<gui::GuiLayout> from);

    // Runs each time the lobby layout is shown, through the connection made in the constructor.
    void onShown();
    // Fills the text boxes and stage widgets from the current settings; it runs in client mode
    // too.
    void onSettingsChanged();
    void refreshControls();
    void refreshLivesWidgets();
    void refreshAllowedStages();
    void refreshStageImage();
    std::string allowedMonstersText() const;
    std::string allowedStagesText() const;

    void onMasterPacket(boost::shared_ptr<network::TcpPacket> packet) override;
    void onPeerPacket(boost::shared_ptr<network::UdpPacket> packet, const tolvek_network::Sender& sender) override;
    void buttonPressed(int code, int device, unsigned char text) override;

    void onStageLoaded();
    void onStageUnloaded();

    // at() throws std::out_of_range for a row outside 0 to ROWS - 1.
    const KickButtonHandler& getKickButton(int row) const { return *kickButtons.at(row); }
    StartGameButtonHandler& getStartGameButton() const { return *startGameButton; }
    boost::shared_ptr<KickHandler> getKickHandler() const { return kickHandler; }

private:
    // Returns whatever findWidget gives for the name; textBox casts that result to a text box.
    MyGUI::Widget* widget(const std::string& name) const { return lobbyLayout->findWidget(name); }
    MyGUI::TextBox* textBox(const std::string& name) const { return widget(name)->castType<MyGUI::TextBox>(); }
    void buildHandlers(const Parts& parts);
    void addPlayerRows(const Parts& parts);
    // Host mode shows the controls, client mode the text boxes.
    void showSettingControls(bool host);
    void enterHostMode();
    void enterClientMode();
    void leave();
    // A const method that hands out a writable reference, because the settings belong to the
    // publisher, not to the lobby.
    GameSettings& settings() const { return publisher->getSettings(); }

    boost::shared_ptr<tolvek_network::TolvekClient> client;
    boost::shared_ptr<SettingsPublisher> publisher;
    boost::shared_ptr<const StageDatabase> stages;
    boost::shared_ptr<GuiReturnBinding> guiReturn;
    boost::shared_ptr<gui::GuiLayout> lobbyLayout;
    boost::shared_ptr<gui::GuiLayout> stageSelectionLayout;
    // Hidden once a stage has loaded.
    boost::shared_ptr<gui::GuiLayout> loadingLayout;

    boost::shared_ptr<StartGameButtonHandler> startGameButton;
    // The same handler passed in Parts, kept for getKickHandler.
    boost::shared_ptr<KickHandler> kickHandler;
    boost::shared_ptr<gui::WindowCallerButtonHandler> chooseCharacterButton;
    boost::shared_ptr<gui::WindowCallerButtonHandler> allowedMonstersButton;
    boost::shared_ptr<VoiceChatComboboxHandler> voiceChatCombobox;
    boost::shared_ptr<LeaveLobbyButtonHandler> leaveButton;
    boost::shared_ptr<RandomCharacterSelectionCheckboxHandler> randomCharacterCheckbox;
    // Indexed by row, 0 to ROWS - 1, and filled in addPlayerRows.
    std::array<boost::shared_ptr<KickButtonHandler>, ROWS> kickButtons;
    // The rows on screen, by player id.
    std::map<int, LobbyPlayerRow> playerRows;
    boost::shared_ptr<AllowSpectatorCheckboxHandler> allowSpectatorCheckbox;
    boost::shared_ptr<AllowInsanityCheckboxHandler> allowInsanityCheckbox;
    boost::shared_ptr<StageSelectionComboboxHandler> stageSelectionCombobox;
    boost::shared_ptr<GameModeComboboxHandler> gameModeCombobox;
    boost::shared_ptr<NumberOfLivesComboboxHandler> numberOfLivesCombobox;

    // Plain pointers into the lobby layout, looked up once in buildHandlers.
    MyGUI::TextBox* voiceChatTextbox;
    MyGUI::TextBox* allowSpectatorTextbox;
    MyGUI::TextBox* insanityTextbox;
    MyGUI::TextBox* randomCharacterSelectionTextbox;
    MyGUI::TextBox* allowedMonstersListTextbox;
    MyGUI::TextBox* allowedMonstersTextbox;
    MyGUI::TextBox* stageSelectionTextbox;
    MyGUI::TextBox* allowedStagesTextbox;
    MyGUI::TextBox* gameModeTextbox;
    MyGUI::TextBox* numberOfLivesTextbox;
    MyGUI::TextBox* numberOfLivesTitleTextbox;
    MyGUI::ImageBox* stageSelectedImagebox;

    // True between onStageLoaded and onStageUnloaded.
    bool inGame = false;
};

} // namespace tolvek
