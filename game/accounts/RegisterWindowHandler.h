/*
 * Declares the registration-window handler, a network observer for master-server answers and an
 * input handler for key and button codes. It holds raw pointers to widgets of two layouts: its own
 * boxes and buttons, and the login window's name box and message box, which it fills after a
 * successful registration. Copying is deleted because the constructor binds widget callbacks to
 * this object's address.
 */
#pragma once

#include <boost/shared_ptr.hpp>
#include <MyGUI_EditBox.h>
#include <MyGUI_TextBox.h>

#include "engine/media/gui/GuiLayout.h"
#include "engine/media/input/InputHandler.h"
#include "game/accounts/FormRules.h"
#include "game/accounts/GuiReturnBinding.h"
#include "game/session/NetworkObserver.h"
#include "game/session/TolvekClient.h"

namespace tolvek
{

// The registration window, opened from the login window and closing back to it.
class RegisterWindowHandler : public tolvek_network::NetworkObserver, public input::InputHandler
{
public:
    RegisterWindowHandler(boost::shared_ptr<gui::GuiLayout> registerLayout,
                          boost::shared_ptr<gui::GuiLayout> loginLayout,
                          boost::shared_ptr<tolvek_network::TolvekClient> client,
                          boost::shared_ptr<GuiReturnBinding> bindings);
    ~RegisterWindowHandler() override;
    RegisterWindowHandler(const RegisterWindowHandler&) = delete;
    RegisterWindowHandler& operator=(const RegisterWindowHandler&) = delete;

    void registerAccount();
    // Shows the verdict's text and empties the boxes it names. Returns true only for a passing
    // form.
    bool validateForm(const RegistrationForm& form);
    void onMasterPacket(boost::shared_ptr<network::TcpPacket> packet) override;
    void onMasterDisconnected() override;
    void cancel();
    void keyPressed(int code);
    void buttonPressed(int code, int device, unsigned char text) override;

private:
    void onRegisterClick(MyGUI::Widget* sender);
    void onCancelClick(MyGUI::Widget* sender);
    void onAccept(MyGUI::EditBox* sender);
    void onTextChange(MyGUI::EditBox* sender);
    void emptyBoxes();

    boost::shared_ptr<gui::GuiLayout> registerLayout;
    boost::shared_ptr<gui::GuiLayout> loginLayout;
    MyGUI::EditBox* usernameEditbox;
    MyGUI::EditBox* emailEditbox;
    MyGUI::EditBox* confirmEmailEditbox;
    MyGUI::EditBox* passwordEditbox;
    MyGUI::EditBox* confirmPasswordEditbox;
    MyGUI::TextBox* errorMessageTextbox;
    MyGUI::TextBox* loginErrorMessageTextbox;
    MyGUI::EditBox* loginNameEditbox;
    boost::shared_ptr<tolvek_network::TolvekClient> client;
    boost::shared_ptr<GuiReturnBinding> bindings;
    MyGUI::Widget* registerButton;
    MyGUI::Widget* cancelButton;
    // Set between a successful send and the answer or a disconnect.
    bool waiting = false;
};

} // namespace tolvek
