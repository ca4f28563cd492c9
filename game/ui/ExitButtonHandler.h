#pragma once

#include <boost/shared_ptr.hpp>

#include "engine/media/gui/ButtonHandler.h"
#include "game/accounts/ExitTrigger.h"

namespace tolvek
{

// A button that ends the program at the exit trigger's next turn.
class ExitButtonHandler : public gui::ButtonHandler
{
public:
    ExitButtonHandler(MyGUI::Widget* button, boost::shared_ptr<ExitTrigger> exitTrigger)
        : gui::ButtonHandler(button), exitTrigger(exitTrigger)
    {
    }

    void onClick() override { exitTrigger->requestExit(); }

private:
    boost::shared_ptr<ExitTrigger> exitTrigger;
};

} // namespace tolvek
