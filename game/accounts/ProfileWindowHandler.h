/*
 * Declares the profile-window handler, which is both a network observer for master-server packets
 * and an input handler for key and button codes. It shares the layout, profile, client and
 * binding, and keeps raw pointers to widgets looked up in the layout. Copying is deleted because
 * the constructor binds widget callbacks to this object's address.
 */
#pragma once

#include <boost/shared_ptr.hpp>
#include <MyGUI_EditBox.h>
#include <MyGUI_TextIterator.h>
#include <MyGUI_TextBox.h>

#include "engine/media/gui/GuiLayout.h"
#include "engine/media/input/InputHandler.h"
#include "game/accounts/GuiReturnBinding.h"
#include "game/accounts/PlayerProfile.h"
#include "game/session/NetworkObserver.h"
#include "game/session/TolvekClient.h"

namespace tolvek
{

// The profile window: shows the account and changes its e-mail, user name or
// password on the master server.
class ProfileWindowHandler : public tolvek_network::NetworkObserver, public input::InputHandler
{
public:
    ProfileWindowHandler(boost::shared_ptr<gui::GuiLayout> profileLayout, boost::shared_ptr<PlayerProfile> profile,
                         boost::shared_ptr<tolvek_network::TolvekClient> client,
                         boost::shared_ptr<GuiReturnBinding> bindings);
    ~ProfileWindowHandler() override;
    ProfileWindowHandler(const ProfileWindowHandler&) = delete;
    ProfileWindowHandler& operator=(const ProfileWindowHandler&) = delete;

    void onShown();
    void updateAccount();
    void onMasterPacket(boost::shared_ptr<network::TcpPacket> packet) override;
    void onMasterDisconnected() override;
    void cancel();
    void onPasswordAccepted();
    void keyPressed(int code);
    void buttonPressed(int code, int device, unsigned char text) override;

private:
    void onOkClick(MyGUI::Widget* sender);
    void onCancelClick(MyGUI::Widget* sender);
    void onAccept(MyGUI::EditBox* sender);

    boost::shared_ptr<gui::GuiLayout> profileLayout;
    boost::shared_ptr<PlayerProfile> profile;
    boost::shared_ptr<tolvek_network::TolvekClient> client;
    boost::shared_ptr<GuiReturnBinding> bindings;
    MyGUI::TextBox* usernameTextbox;
    MyGUI::TextBox* emailTextbox;
    MyGUI::TextBox* errorMessageTextbox;
    MyGUI::EditBox* newEmailEditbox;
    MyGUI::EditBox* newEmailConfirmationEditbox;
    MyGUI::EditBox* newUsernameEditbox;
    MyGUI::EditBox* newUsernameConfirmationEditbox;
    MyGUI::EditBox* newPasswordEditbox;
    MyGUI::EditBox* newPasswordConfirmationEditbox;
    MyGUI::EditBox* passwordEditbox;
    MyGUI::Widget* okButton;
    MyGUI::Widget* cancelButton;
    // True from a successful send until the answer or a disconnect; only while it is true does a
    // disconnect show an error.
    bool waiting = false;
    // Exists only to be watched through a weak reference by the layout's show callback; its value
    // is never read.
    boost::shared_ptr<int> lifeToken;
};

} // namespace tolvek
