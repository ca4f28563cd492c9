#pragma once

#include <boost/shared_ptr.hpp>
#include <MyGUI.h>

#include "engine/media/audio/Sound.h"
#include "engine/media/gui/GuiLayout.h"
#include "engine/media/input/ButtonTranslator.h"
#include "engine/media/input/InputHandler.h"
#include "game/session/NetworkObserver.h"
#include "game/session/TolvekSave.h"
#include "game/ui/PauseControl.h"
#include "game/ui/SessionOutbox.h"

namespace tolvek
{

// The pre-game window: after a stage has loaded every copy waits in "Pregame"
// until the host presses its start key; the host then tells everybody, late
// joiners included, that the game runs.
class StartGameHandler : public tolvek_network::NetworkObserver, public input::InputHandler
{
public:
    static constexpr int RETURN_KEY = 28;
    static constexpr int KEYPAD_ENTER = 156;

    struct Parts
    {
        boost::shared_ptr<gui::GuiLayout> startGameLayout;
        boost::shared_ptr<gui::GuiLayout> pauseLayout;
        boost::shared_ptr<audio::Sound> gameStartSound;
        boost::shared_ptr<PauseControl> pauseHandler;
        boost::shared_ptr<SessionOutbox> outbox;
        boost::shared_ptr<TolvekSave> settings;
        boost::shared_ptr<input::ButtonTranslator> buttonTranslator;
        boost::shared_ptr<AppStates> states;
    };

    explicit StartGameHandler(const Parts& parts);

    void onStageLoaded();
    void onStageUnloaded();
    void onShown();
    void startGame();

    void buttonPressed(int code, int device, unsigned char text) override;
    void onPeerPacket(boost::shared_ptr<network::UdpPacket> packet, const tolvek_network::Sender& sender) override;

    bool isWaiting() const { return waiting; }
    bool isGameStarted() const { return gameStarted; }

private:
    void onPlayerJoinedGame(const network::UdpPacket& packet);

    Parts parts;
    MyGUI::TextBox* messageTextbox;
    bool waiting = false;
    bool gameStarted = false;
};

} // namespace tolvek
