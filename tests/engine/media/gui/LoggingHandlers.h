#pragma once

// Button, slider and combo box handlers that write what they hear into a log, for the
// GUI tests to compare.

#include <string>
#include <vector>

#include "engine/media/gui/ButtonHandler.h"
#include "engine/media/gui/ComboboxHandler.h"
#include "engine/media/gui/SliderHandler.h"

namespace gui_test
{

using Log = std::vector<std::string>;

class LoggingButton : public gui::ButtonHandler
{
public:
    LoggingButton(MyGUI::Widget* widget, Log& log) : ButtonHandler(widget), log(log) {}
    void onClick() override { log.push_back("click"); }
    Log& log;
};

class LoggingSlider : public gui::SliderHandler
{
public:
    LoggingSlider(MyGUI::ScrollBar* slider, Log& log) : SliderHandler(slider), log(log) {}
    void onPositionChanged(size_t position) override { log.push_back("position " + std::to_string(position)); }
    Log& log;
};

class LoggingCombobox : public gui::ComboboxHandler
{
public:
    LoggingCombobox(MyGUI::ComboBox* combobox, Log& log) : ComboboxHandler(combobox), log(log) {}
    void onItemSelected(const std::string& item) override { log.push_back("item " + item); }
    Log& log;
};

} // namespace gui_test
