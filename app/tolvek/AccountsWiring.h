#pragma once

#include <string>

#include <boost/shared_ptr.hpp>

#include "engine/core/utils/PointerMap.h"

namespace core
{
class Core;
}

namespace gui
{
class GuiLayout;
}

namespace tolvek_network
{
class TolvekClient;
}

namespace tolvek
{

class AutomaticLoginHandler;
class ExitTrigger;
class GuiReturnBinding;
struct LoginSaver;
class LoginWindowHandler;
class PlayerProfile;
class ProfileWindowHandler;
class RegisterWindowHandler;
class ResetPasswordWindowHandler;
class WarningMessageHandler;

// What the player's account windows are built from.
struct AccountsParts
{
    boost::shared_ptr<core::Core> core;
    const utils::PointerMap<std::string, gui::GuiLayout>* layouts = nullptr;
    boost::shared_ptr<tolvek_network::TolvekClient> client;
    boost::shared_ptr<PlayerProfile> profile;
    boost::shared_ptr<LoginSaver> loginSaver;
    boost::shared_ptr<ExitTrigger> exitTrigger;
    boost::shared_ptr<GuiReturnBinding> guiReturn;
};

// Logs in at once with the saved login, if any; the handler hears the
// master server's answer as the game client's observer.
boost::shared_ptr<AutomaticLoginHandler> startAutomaticLogin(const AccountsParts& parts);

// The profile, login, password-reset and registration windows and the
// warning they show, registered with the game client and the core's input
// systems (the profile in "Menu" and "Pause", the reset and registration in
// every state).
struct AccountWindows
{
    boost::shared_ptr<ProfileWindowHandler> profile;
    boost::shared_ptr<LoginWindowHandler> login;
    boost::shared_ptr<WarningMessageHandler> warning;
    boost::shared_ptr<ResetPasswordWindowHandler> resetPassword;
    boost::shared_ptr<RegisterWindowHandler> registration;
};

AccountWindows wireAccountWindows(const AccountsParts& parts);

} // namespace tolvek
