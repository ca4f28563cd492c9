/*
 * Builds the handlers of the account windows from layouts looked up by file name in the map the
 * entry filled, so `AccountsParts.layouts` must point to that filled map. Each handler is
 * registered with the game client as an observer at its own `observer_place`, and some are also
 * registered with the core's input systems. `startAutomaticLogin` also sends the saved login at
 * once, while `wireAccountWindows` only builds and registers; the entry calls the login first.
 */
#include "app/tolvek/AccountsWiring.h"

#include <boost/make_shared.hpp>

#include "app/tolvek/ObserverPlaces.h"
#include "engine/media/gui/GuiLayout.h"
#include "engine/world/core/Core.h"
#include "game/accounts/AutomaticLoginHandler.h"
#include "game/accounts/LoginWindowHandler.h"
#include "game/accounts/ProfileWindowHandler.h"
#include "game/accounts/RegisterWindowHandler.h"
#include "game/accounts/ResetPasswordWindowHandler.h"
#include "game/accounts/WarningMessageHandler.h"
#include "game/session/TolvekClient.h"

namespace tolvek
{

boost::shared_ptr<AutomaticLoginHandler> startAutomaticLogin(const AccountsParts& parts)
{
    const utils::PointerMap<std::string, gui::GuiLayout>& layouts = *parts.layouts;
    const boost::shared_ptr<AutomaticLoginHandler> automaticLogin = boost::make_shared<AutomaticLoginHandler>(
        layouts.get("Login.layout"), layouts.get("Title.layout"), parts.loginSaver, parts.profile, parts.client);
    // Registered before `login()`, so the handler already observes the client when the request
    // goes out and the answer comes back.
    parts.client->addObserver(automaticLogin, observer_place::AUTOMATIC_LOGIN_HANDLER);
    automaticLogin->login();
    return automaticLogin;
}

AccountWindows wireAccountWindows(const AccountsParts& parts)
{
    const utils::PointerMap<std::string, gui::GuiLayout>& layouts = *parts.layouts;
    const boost::shared_ptr<gui::GuiLayout> loginLayout = layouts.get("Login.layout");
    AccountWindows windows;
    // The profile window reads and changes the shared `PlayerProfile` that the login and automatic
    // login also receive.
    windows.profile = boost::make_shared<ProfileWindowHandler>(layouts.get("_Profile.layout"), parts.profile,
                                                               parts.client, parts.guiReturn);
    parts.core->addInputHandler(windows.profile, "Menu");
    parts.core->addInputHandler(windows.profile, "Pause");
    parts.client->addObserver(windows.profile, observer_place::PROFILE_WINDOW_HANDLER);
    // The login window gets no input handler, only a client observer place; besides its own layout
    // it is handed the title, registration, forgot-password and options layouts.
    windows.login = boost::make_shared<LoginWindowHandler>(
        loginLayout, layouts.get("Title.layout"), layouts.get("Register.layout"), layouts.get("Forgot.layout"),
        layouts.get("Options.layout"), parts.client, parts.profile, parts.exitTrigger, parts.loginSaver);
    parts.client->addObserver(windows.login, observer_place::LOGIN_WINDOW_HANDLER);
    // The warning is built before the password reset, which is handed this handler to show its
    // messages through, and it is returned as well.
    windows.warning = boost::make_shared<WarningMessageHandler>(layouts.get("Warning.layout"));
    windows.resetPassword = boost::make_shared<ResetPasswordWindowHandler>(layouts.get("Forgot.layout"), parts.client,
                                                                           windows.warning, parts.guiReturn);
    parts.client->addObserver(windows.resetPassword, observer_place::RESET_PASSWORD_WINDOW_HANDLER);
    parts.core->addInputHandler(windows.resetPassword, core::Core::DEFAULT);
    // Registration is handed the login layout besides its own.
    windows.registration = boost::make_shared<RegisterWindowHandler>(layouts.get("Register.layout"), loginLayout,
                                                                     parts.client, parts.guiReturn);
    parts.client->addObserver(windows.registration, observer_place::REGISTER_WINDOW_HANDLER);
    parts.core->addInputHandler(windows.registration, core::Core::DEFAULT);
    return windows;
}

} // namespace tolvek
