#pragma once

#include <functional>
#include <string>

#include <boost/shared_ptr.hpp>
#include <MyGUI.h>

#include "engine/media/audio/Sound.h"
#include "engine/media/gui/ButtonHandler.h"
#include "engine/media/gui/GuiLayout.h"
#include "game/session/NetworkObserver.h"
#include "game/session/Sender.h"
#include "game/session/TolvekClient.h"

namespace tolvek
{

class GameSettings;
class PlayersState;
class StageDatabase;

// Asks the stage handler to announce and load a stage by its file-name form.
typedef std::function<void(const std::string& stageName)> StageLoadRequest;

// The host's start: random characters resolved, spawn slots given, one
// allowed stage drawn and loaded by every copy behind its loading screen.
class StartGameButtonHandler : public gui::ButtonHandler
{
public:
    StartGameButtonHandler(MyGUI::Widget* button, boost::shared_ptr<gui::GuiLayout> lobbyLayout,
                           boost::shared_ptr<gui::GuiLayout> loadingLayout,
                           boost::shared_ptr<tolvek_network::TolvekClient> client,
                           boost::shared_ptr<const StageDatabase> stages, StageLoadRequest requestStageLoad);

    void onClick() override;
    // The host's stage announcement brings the loading screen up here too.
    void onPeerPacket(const network::UdpPacket& packet);
    void showLoadingScreen(const std::string& stageName);
    // The lobby's start tone; without one the start is silent.
    void setStartSound(boost::shared_ptr<audio::Sound> sound) { startSound = sound; }

private:
    boost::shared_ptr<audio::Sound> startSound;
    boost::shared_ptr<gui::GuiLayout> lobbyLayout;
    boost::shared_ptr<gui::GuiLayout> loadingLayout;
    boost::shared_ptr<tolvek_network::TolvekClient> client;
    boost::shared_ptr<const StageDatabase> stages;
    StageLoadRequest requestStageLoad;
};

// Leaves the session and goes back to the title window.
class LeaveLobbyButtonHandler : public gui::ButtonHandler
{
public:
    LeaveLobbyButtonHandler(MyGUI::Widget* button, boost::shared_ptr<gui::GuiLayout> lobbyLayout,
                            boost::shared_ptr<tolvek_network::TolvekClient> client);

    void onClick() override;

private:
    boost::shared_ptr<gui::GuiLayout> lobbyLayout;
    boost::shared_ptr<tolvek_network::TolvekClient> client;
};

// The windows a kicked copy leaves by, and the way to the stage handler.
struct KickScreens
{
    boost::shared_ptr<gui::GuiLayout> titleLayout;
    boost::shared_ptr<gui::GuiLayout> pauseLayout;
    boost::shared_ptr<gui::GuiLayout> loadingLayout;
    boost::shared_ptr<gui::GuiLayout> lobbyLayout;
    std::function<void()> requestStageUnload;
};

// The host's kick: everybody is told which player has to go, and the host's
// game client stops hearing that player, whether or not its copy obeys. A
// kicked copy leaves the session, from the lobby or from a running game.
class KickHandler : public tolvek_network::NetworkObserver
{
public:
    explicit KickHandler(boost::shared_ptr<tolvek_network::TolvekClient> client);
    KickHandler(const KickHandler&) = delete;
    KickHandler& operator=(const KickHandler&) = delete;

    // Without them a kick of this copy only leaves the session.
    void setScreens(const KickScreens& screens);
    void kickPlayer(int playerId);

    void onPeerPacket(boost::shared_ptr<network::UdpPacket> packet, const tolvek_network::Sender& sender) override;
    void onStageLoaded() { inGame = true; }
    void onStageUnloaded() { inGame = false; }

private:
    void leaveKicked();

    boost::shared_ptr<tolvek_network::TolvekClient> client;
    KickScreens screens;
    bool inGame = false;
};

// The kick button of one lobby row; the host sees it while the row's
// player is in the session.
class KickButtonHandler : public gui::ButtonHandler
{
public:
    KickButtonHandler(MyGUI::Widget* button, boost::shared_ptr<tolvek_network::TolvekClient> client,
                      boost::shared_ptr<KickHandler> kickHandler, int slot);

    void onClick() override;
    // The player who greets is the one the game client admitted under that id.
    void onGreetings(const network::UdpPacket& packet, const tolvek_network::Sender& sender);
    void onRemovePlayer(const network::TcpPacket& packet);
    bool isVisible() const { return visible; }
    void setVisible(bool value);

private:
    boost::shared_ptr<tolvek_network::TolvekClient> client;
    boost::shared_ptr<KickHandler> kickHandler;
    int slot;
    bool visible = false;
};

} // namespace tolvek
