#pragma once

#include <array>

#include <boost/shared_ptr.hpp>
#include <MyGUI.h>

#include "engine/media/audio/Sound.h"
#include "engine/media/gui/GuiLayout.h"
#include "game/accounts/PlayerProfile.h"
#include "game/session/NetworkObserver.h"
#include "game/ui/SelectionGameState.h"
#include "game/ui/SessionOutbox.h"

namespace tolvek
{

class GameSettings;
class PlayersState;

// The character choice and the players' greeting. A client asks the host
// for a character; the host decides, writes the players' list and sends it
// whole. Each copy greys out what its player may not take. A player who joins
// a running game must choose, and gets the character made once granted.
class CharacterSelectionWindowHandler : public tolvek_network::NetworkObserver
{
public:
    static constexpr int BUTTONS = 8;

    struct Parts
    {
        boost::shared_ptr<gui::GuiLayout> lobbyLayout;
        boost::shared_ptr<gui::GuiLayout> characterSelectionLayout;
        boost::shared_ptr<SessionOutbox> outbox;
        boost::shared_ptr<SelectionGameState> gameState;
        boost::shared_ptr<PlayerProfile> profile;
        boost::shared_ptr<audio::Sound> enterSound;
    };

    explicit CharacterSelectionWindowHandler(const Parts& parts);
    ~CharacterSelectionWindowHandler() override;
    CharacterSelectionWindowHandler(const CharacterSelectionWindowHandler&) = delete;
    CharacterSelectionWindowHandler& operator=(const CharacterSelectionWindowHandler&) = delete;

    void onCharacterButtonClick(MyGUI::Widget* widget);
    void onCancelClick(MyGUI::Widget* widget = nullptr);
    void refreshButtons();
    // Empty for codes without a button.
    MyGUI::Widget* getCharacterButton(int code) const;

    void onSettingsChanged();
    void onTitleShown();
    void onStageLoaded() { inGame = true; }
    void onStageUnloaded();

    void onMasterPacket(boost::shared_ptr<network::TcpPacket> packet) override;
    void onPeerPacket(boost::shared_ptr<network::UdpPacket> packet, const tolvek_network::Sender& sender) override;

private:
    int codeOf(MyGUI::Widget* widget) const;
    void setButton(int code, bool enabled);
    void enableAllowedMonsters();
    void enableEveryButton();
    void sendPlayers(bool reliable);
    void onHostInfo();
    void onRemovePlayer(const network::TcpPacket& packet);
    void onGreetings(const network::UdpPacket& packet, const tolvek_network::Sender& sender);
    void onPlayersState(const network::UdpPacket& packet);
    void onCharSelectionRequest(const network::UdpPacket& packet, const tolvek_network::Sender& sender);
    void createJoinerCharacter();
    void forceChoice();
    void askAgain(int requester, const tolvek_network::Sender& sender);

    Parts parts;
    boost::shared_ptr<PlayersState> players;
    boost::shared_ptr<GameSettings> settings;
    std::array<MyGUI::Widget*, BUTTONS> characterButtons;
    MyGUI::Widget* randomButton;
    MyGUI::Widget* cancelButton;
    bool inGame = false;
};

} // namespace tolvek
