/*
 * Connects the title window's LogoffButton to a handler that forgets the remembered login and the
 * profile, asks the master server to free the account, and swaps the title window for the login
 * window.
 */
#include "game/accounts/LogoffButtonHandler.h"

#include <boost/make_shared.hpp>

#include "game/accounts/MasterAnswers.h"
#include "game/protocol/LogoffRequest.h"

namespace tolvek
{

LogoffButtonHandler::LogoffButtonHandler(boost::shared_ptr<gui::GuiLayout> titleLayout,
                                         boost::shared_ptr<gui::GuiLayout> loginLayout,
                                         boost::shared_ptr<LoginSaver> loginSaver,
                                         boost::shared_ptr<PlayerProfile> profile,
                                         boost::shared_ptr<tolvek_network::TolvekClient> client)
    : gui::ButtonHandler(titleLayout->findWidget("LogoffButton")), titleLayout(titleLayout), loginLayout(loginLayout),
      loginSaver(loginSaver), profile(profile), client(client)
{
}

void LogoffButtonHandler::onClick()
{
    loginSaver->clear();
    titleLayout->hide(true);
    // The profile is emptied in place rather than replaced, so every holder of the shared profile
    // sees nobody logged in.
    profile->userName.clear();
    profile->email.clear();
    // Without a connection the master server has freed the account already.
    sendToMaster(*client, boost::make_shared<game_network::LogoffRequest>());
    loginLayout->show();
}

} // namespace tolvek
