#pragma once

#include <boost/shared_ptr.hpp>

#include "engine/media/gui/ButtonHandler.h"
#include "engine/media/gui/GuiLayout.h"
#include "game/accounts/LoginSaver.h"
#include "game/accounts/PlayerProfile.h"
#include "game/session/TolvekClient.h"

namespace tolvek
{

// The title window's "LogoffButton": forgets the account and the remembered
// login, frees the account on the master server and shows the login window.
class LogoffButtonHandler : public gui::ButtonHandler
{
public:
    LogoffButtonHandler(boost::shared_ptr<gui::GuiLayout> titleLayout, boost::shared_ptr<gui::GuiLayout> loginLayout,
                        boost::shared_ptr<LoginSaver> loginSaver, boost::shared_ptr<PlayerProfile> profile,
                        boost::shared_ptr<tolvek_network::TolvekClient> client);

    void onClick() override;

private:
    boost::shared_ptr<gui::GuiLayout> titleLayout;
    boost::shared_ptr<gui::GuiLayout> loginLayout;
    boost::shared_ptr<LoginSaver> loginSaver;
    boost::shared_ptr<PlayerProfile> profile;
    boost::shared_ptr<tolvek_network::TolvekClient> client;
};

} // namespace tolvek
