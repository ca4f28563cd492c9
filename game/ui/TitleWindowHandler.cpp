/*
 * Wires the title window's buttons: four open their target window, one logs off back to the login
 * window and one ends the program.
 */
#include "game/ui/TitleWindowHandler.h"

#include <boost/make_shared.hpp>

namespace tolvek
{

TitleWindowHandler::TitleWindowHandler(
    boost::shared_ptr<gui::GuiLayout> titleLayout, boost::shared_ptr<gui::GuiLayout> hostLayout,
    boost::shared_ptr<gui::GuiLayout> joinLayout, boost::shared_ptr<gui::GuiLayout> optionsLayout,
    boost::shared_ptr<gui::GuiLayout> loginLayout, boost::shared_ptr<gui::GuiLayout> creditsLayout,
    boost::shared_ptr<tolvek_network::TolvekClient> client, boost::shared_ptr<ExitTrigger> exitTrigger,
    boost::shared_ptr<LoginSaver> loginSaver, boost::shared_ptr<PlayerProfile> profile)
{
    // Each target window hides the title window and brings it back when it closes.
    auto caller = [&](const char* name, boost::shared_ptr<gui::GuiLayout> target) {
        // The capture by reference holds only because the lambda is called within this
        // constructor. Each call finds the named button in the title layout.
        return boost::make_shared<gui::WindowCallerButtonHandler>(titleLayout->findWidget(name), titleLayout, target,
                                                                  false);
    };
    hostGameButtonHandler = caller("HostGameButton", hostLayout);
    joinGameButtonHandler = caller("JoinGameButton", joinLayout);
    optionsButtonHandler = caller("OptionsButton", optionsLayout);
    creditsButtonHandler = caller("CreditsButton", creditsLayout);
    // Unlike the other buttons, the log-off handler is given the title layout itself rather than a
    // looked-up widget.
    logoffButtonHandler = boost::make_shared<LogoffButtonHandler>(titleLayout, loginLayout, loginSaver, profile, client);
    exitButtonHandler = boost::make_shared<ExitButtonHandler>(titleLayout->findWidget("ExitButton"), exitTrigger);
}

} // namespace tolvek
