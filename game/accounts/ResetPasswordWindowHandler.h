/*
 * Declares the password-reset handler, which observes master-server packets and key or button
 * codes. It owns a back-button handler, shares the layout, client, warning handler and binding,
 * and holds raw pointers to the e-mail box, message box and reset button found in the layout.
 * Copying is deleted because widget callbacks are bound to this object's address.
 */
#pragma once

#include <boost/shared_ptr.hpp>
#include <MyGUI_EditBox.h>
#include <MyGUI_TextBox.h>

#include "engine/media/gui/BackButtonHandler.h"
#include "engine/media/gui/GuiLayout.h"
#include "engine/media/input/InputHandler.h"
#include "game/accounts/GuiReturnBinding.h"
#include "game/accounts/WarningMessageHandler.h"
#include "game/session/NetworkObserver.h"
#include "game/session/TolvekClient.h"

namespace tolvek
{

// The password-reset window, opened from the login window: the master server
// mails a new password to the account with the typed e-mail.
class ResetPasswordWindowHandler : public tolvek_network::NetworkObserver, public input::InputHandler
{
public:
    ResetPasswordWindowHandler(boost::shared_ptr<gui::GuiLayout> forgotLayout,
                               boost::shared_ptr<tolvek_network::TolvekClient> client,
                               boost::shared_ptr<WarningMessageHandler> warning,
                               boost::shared_ptr<GuiReturnBinding> bindings);
    ~ResetPasswordWindowHandler() override;
    ResetPasswordWindowHandler(const ResetPasswordWindowHandler&) = delete;
    ResetPasswordWindowHandler& operator=(const ResetPasswordWindowHandler&) = delete;

    void resetPassword();
    void onMasterPacket(boost::shared_ptr<network::TcpPacket> packet) override;
    void onMasterDisconnected() override;
    void keyPressed(int code);
    void buttonPressed(int code, int device, unsigned char text) override;

private:
    void onResetClick(MyGUI::Widget* sender);
    void onAccept(MyGUI::EditBox* sender);

    boost::shared_ptr<gui::GuiLayout> forgotLayout;
    boost::shared_ptr<tolvek_network::TolvekClient> client;
    boost::shared_ptr<WarningMessageHandler> warning;
    boost::shared_ptr<GuiReturnBinding> bindings;
    // Created in the constructor and released with this handler.
    boost::shared_ptr<gui::BackButtonHandler> backButtonHandler;
    MyGUI::EditBox* emailEditbox;
    MyGUI::TextBox* errorMessageTextbox;
    MyGUI::Widget* resetPasswordButton;
    // True only between a successful send and the answer or a disconnect.
    bool waiting = false;
};

} // namespace tolvek
