/*
 * Declares the join window handler, which hears master server packets as a network observer and
 * key presses as an input handler. It builds and owns the password window handler and the join and
 * back button handlers, all of which share the one client. The session list and join button are
 * raw widget pointers looked up by name in the join layout. stageLoaded starts false and is
 * switched only by the stage load and unload calls.
 */
#pragma once

#include <boost/shared_ptr.hpp>
#include <MyGUI_MultiListBox.h>

#include "engine/media/gui/BackButtonHandler.h"
#include "engine/media/gui/GuiLayout.h"
#include "engine/media/input/InputHandler.h"
#include "game/accounts/GuiReturnBinding.h"
#include "game/session/NetworkObserver.h"
#include "game/session/TolvekClient.h"
#include "game/ui/JoinGameButtonHandler.h"
#include "game/ui/JoinGamePasswordWindowHandler.h"

namespace tolvek
{

class Stage;

// The join window: refreshes the list each time it is shown, joins the row the
// player accepts, and turns the master server's join answers into the lobby or
// a message.
class JoinGameWindowHandler : public tolvek_network::NetworkObserver, public input::InputHandler
{
public:
    JoinGameWindowHandler(boost::shared_ptr<gui::GuiLayout> joinLayout, boost::shared_ptr<gui::GuiLayout> passwordLayout,
                          boost::shared_ptr<gui::GuiLayout> lobbyLayout,
                          boost::shared_ptr<tolvek_network::TolvekClient> client,
                          boost::shared_ptr<GuiReturnBinding> bindings);
    ~JoinGameWindowHandler() override;
    JoinGameWindowHandler(const JoinGameWindowHandler&) = delete;
    JoinGameWindowHandler& operator=(const JoinGameWindowHandler&) = delete;

    void requestSessionList();
    void onMasterPacket(boost::shared_ptr<network::TcpPacket> packet) override;
    void buttonPressed(int code, int device, unsigned char text) override;

    // These calls only record whether a stage is running; while one is, a join info packet leaves
    // the windows as they are.
    void onStageLoaded(boost::shared_ptr<Stage> stage);
    void onStageUnloaded();

private:
    void onRowAccepted(MyGUI::MultiListBox* list, size_t row);
    void onJoinError(const network::TcpPacket& packet);
    void enableChoice();

    boost::shared_ptr<gui::GuiLayout> joinLayout;
    boost::shared_ptr<gui::GuiLayout> lobbyLayout;
    // Found as "GameSessionsMultiList" at construction; its accept event is hooked until
    // destruction.
    MyGUI::MultiListBox* sessionList;
    // Shared with the join button handler, which disables it after a send; enableChoice turns it
    // back on.
    MyGUI::Widget* selectHostButton;
    boost::shared_ptr<JoinGamePasswordWindowHandler> passwordWindow;
    boost::shared_ptr<JoinGameButtonHandler> joinGameButtonHandler;
    boost::shared_ptr<gui::BackButtonHandler> backButtonHandler;
    boost::shared_ptr<tolvek_network::TolvekClient> client;
    boost::shared_ptr<GuiReturnBinding> bindings;
    bool stageLoaded = false;
};

} // namespace tolvek
