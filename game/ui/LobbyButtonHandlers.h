#pragma once

#include <functional>
#include <string>

#include <boost/shared_ptr.hpp>
#include <MyGUI.h>

#include "engine/media/gui/ButtonHandler.h"
#include "engine/media/gui/GuiLayout.h"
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

private:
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

// The host's kick: everybody is told which player has to go.
class KickHandler
{
public:
    explicit KickHandler(boost::shared_ptr<tolvek_network::TolvekClient> client);
    virtual ~KickHandler() = default;
    KickHandler(const KickHandler&) = delete;
    KickHandler& operator=(const KickHandler&) = delete;

    void kickPlayer(int playerId);

private:
    boost::shared_ptr<tolvek_network::TolvekClient> client;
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
