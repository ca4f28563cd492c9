#pragma once

#include <boost/shared_ptr.hpp>

#include "engine/media/gui/ButtonHandler.h"
#include "engine/media/gui/GuiLayout.h"

namespace gui
{

// A button that opens another window from the current one.
class WindowCallerButtonHandler : public ButtonHandler
{
public:
    WindowCallerButtonHandler(MyGUI::Widget* button, boost::shared_ptr<GuiLayout> caller,
                              boost::shared_ptr<GuiLayout> target, bool keepCaller);

    void onClick() override;

private:
    boost::shared_ptr<GuiLayout> caller;
    boost::shared_ptr<GuiLayout> target;
    bool keepCaller;
};

} // namespace gui
