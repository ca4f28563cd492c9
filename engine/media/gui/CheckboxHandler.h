#pragma once

#include <MyGUI_Button.h>

#include "engine/media/gui/ButtonHandler.h"

namespace gui
{

// A button with a check-box skin: a click toggles its selected state.
class CheckboxHandler : public ButtonHandler
{
public:
    explicit CheckboxHandler(MyGUI::Button* button);

    void onClick() override;
    virtual void onCheckChanged(bool selected) = 0;

    // Shows a state without calling onCheckChanged.
    void setChecked(bool selected);

protected:
    MyGUI::Button* button;
};

} // namespace gui
