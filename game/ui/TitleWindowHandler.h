/*
 * Declares the title window handler, which does all its work in its constructor and afterwards
 * only owns the button handlers it built. Copying is disabled, so each set of button handlers
 * belongs to a single title handler.
 */
#pragma once

#include <boost/shared_ptr.hpp>

#include "engine/media/gui/GuiLayout.h"
#include "engine/media/gui/WindowCallerButtonHandler.h"
#include "game/accounts/ExitTrigger.h"
#include "game/accounts/LoginSaver.h"
#include "game/accounts/LogoffButtonHandler.h"
#include "game/accounts/PlayerProfile.h"
#include "game/session/TolvekClient.h"
#include "game/ui/ExitButtonHandler.h"

namespace tolvek
{

// The main menu between games: each button opens its window, logs off or
// ends the program.
class TitleWindowHandler
{
public:
    TitleWindowHandler(boost::shared_ptr<gui::GuiLayout> titleLayout, boost::shared_ptr<gui::GuiLayout> hostLayout,
                       boost::shared_ptr<gui::GuiLayout> joinLayout, boost::shared_ptr<gui::GuiLayout> optionsLayout,
                       boost::shared_ptr<gui::GuiLayout> loginLayout, boost::shared_ptr<gui::GuiLayout> creditsLayout,
                       boost::shared_ptr<tolvek_network::TolvekClient> client,
                       boost::shared_ptr<ExitTrigger> exitTrigger, boost::shared_ptr<LoginSaver> loginSaver,
                       boost::shared_ptr<PlayerProfile> profile);
    // Virtual, so a derived handler deleted through this type still runs its own destructor.
    virtual ~TitleWindowHandler() = default;
    TitleWindowHandler(const TitleWindowHandler&) = delete;
    TitleWindowHandler& operator=(const TitleWindowHandler&) = delete;

private:
    // Each field keeps its button handler alive as long as the title window handler; nothing here
    // reads them after construction.
    boost::shared_ptr<gui::WindowCallerButtonHandler> hostGameButtonHandler;
    boost::shared_ptr<gui::WindowCallerButtonHandler> joinGameButtonHandler;
    boost::shared_ptr<gui::WindowCallerButtonHandler> optionsButtonHandler;
    boost::shared_ptr<gui::WindowCallerButtonHandler> creditsButtonHandler;
    boost::shared_ptr<LogoffButtonHandler> logoffButtonHandler;
    boost::shared_ptr<ExitButtonHandler> exitButtonHandler;
};

} // namespace tolvek
