#pragma once

#include "engine/media/gui/CheckboxHandler.h"

namespace tolvek
{

// "Remember me": read when a login succeeds.
class RememberMeCheckboxHandler : public gui::CheckboxHandler
{
public:
    explicit RememberMeCheckboxHandler(MyGUI::Button* button) : gui::CheckboxHandler(button) {}

    void onCheckChanged(bool /*selected*/) override {}
    bool isChecked() const { return button->getStateSelected(); }
};

} // namespace tolvek
