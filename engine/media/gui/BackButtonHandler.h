#pragma once

#include <boost/shared_ptr.hpp>

#include "engine/media/gui/ButtonHandler.h"
#include "engine/media/gui/GuiLayout.h"

namespace gui
{

// A button that closes its window and brings back the one that opened it.
class BackButtonHandler : public ButtonHandler
{
public:
    BackButtonHandler(MyGUI::Widget* button, boost::shared_ptr<GuiLayout> layout);

    void onClick() override;

private:
    boost::shared_ptr<GuiLayout> layout;
};

} // namespace gui
