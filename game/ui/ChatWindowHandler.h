#pragma once

#include <deque>
#include <string>

#include <boost/shared_ptr.hpp>
#include <MyGUI.h>

#include "engine/media/gui/GuiLayout.h"
#include "engine/media/input/InputHandler.h"
#include "game/session/NetworkObserver.h"
#include "game/session/TolvekSave.h"
#include "game/ui/PauseControl.h"
#include "game/ui/SessionOutbox.h"

namespace tolvek
{

// The chat, in the lobby and in a game: every line goes through the host,
// which shows it and passes it on to all. In a game the window pops up when a
// line arrives, and the start key opens it for typing while the game pauses.
class ChatWindowHandler : public tolvek_network::NetworkObserver, public input::InputHandler
{
public:
    static constexpr float DISPLAY_SECONDS = 5.0f;

    ChatWindowHandler(boost::shared_ptr<gui::GuiLayout> chatLayout, boost::shared_ptr<SessionOutbox> outbox,
                      boost::shared_ptr<PauseControl> pauseHandler, boost::shared_ptr<TolvekSave> settings,
                      boost::shared_ptr<AppStates> states);
    ~ChatWindowHandler() override;
    ChatWindowHandler(const ChatWindowHandler&) = delete;
    ChatWindowHandler& operator=(const ChatWindowHandler&) = delete;

    void onEditChanged();
    void sendLine();
    void addLine(const std::string& text);

    void onPeerPacket(boost::shared_ptr<network::UdpPacket> packet, const tolvek_network::Sender& sender) override;
    void buttonPressed(int code, int device, unsigned char text) override;
    bool update(float seconds) override;

    void onLobbyShown();
    void onStageLoaded();
    void onStageUnloaded();

    const std::deque<std::string>& getPieces() const { return pieces; }
    bool isChatEnabled() const { return chatEnabled; }
    bool isTyping() const { return typing; }
    bool isDisplayTimerActive() const { return displayTimerActive; }

private:
    void onTextChange(MyGUI::EditBox*) { onEditChanged(); }
    void onAccept(MyGUI::EditBox*) { sendLine(); }
    void typeLine();
    void endTyping();
    // Lines a client sent come back with its own colour and name, whatever it wrote.
    std::string relayedLine(const std::string& text, int senderId) const;

    boost::shared_ptr<gui::GuiLayout> chatLayout;
    boost::shared_ptr<SessionOutbox> outbox;
    boost::shared_ptr<PauseControl> pauseHandler;
    boost::shared_ptr<TolvekSave> settings;
    boost::shared_ptr<AppStates> states;
    MyGUI::EditBox* chatEditbox;
    MyGUI::TextBox* chatWindow;
    std::deque<std::string> pieces;
    float displayTimer = 0;
    float keyCooldown = -1;
    bool displayTimerActive = false;
    bool chatEnabled = false;
    bool typing = false;
};

} // namespace tolvek
