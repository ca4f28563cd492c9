#pragma once

#include <cstddef>

#include <boost/shared_ptr.hpp>

#include "engine/core/utils/PointerList.h"
#include "engine/media/gui/BackButtonHandler.h"
#include "engine/media/gui/CheckboxHandler.h"
#include "engine/media/gui/SliderHandler.h"
#include "engine/media/input/InputHandler.h"
#include "game/ui/ControlButtonHandler.h"

namespace tolvek
{

// Position p stands for the sensitivity 0.15 (p + 1).
class MouseSensibilitySliderHandler : public gui::SliderHandler
{
public:
    MouseSensibilitySliderHandler(MyGUI::ScrollBar* slider, boost::shared_ptr<TolvekSave> settings);

    void onPositionChanged(std::size_t position) override;
    // Moves the slider to the stored sensitivity.
    void showStored();

private:
    boost::shared_ptr<TolvekSave> settings;
};

// Inverts one mouse axis.
class InvertMouseCheckboxHandler : public gui::CheckboxHandler
{
public:
    InvertMouseCheckboxHandler(MyGUI::Button* button, boost::shared_ptr<TolvekSave> settings, bool Controls::*flag);

    void onCheckChanged(bool selected) override;
    void showStored();

private:
    boost::shared_ptr<TolvekSave> settings;
    bool Controls::*flag;
};

class LoadDefaultControlPreferencesButtonHandler : public gui::ButtonHandler
{
public:
    LoadDefaultControlPreferencesButtonHandler(
        MyGUI::Widget* button, boost::shared_ptr<utils::PointerList<ControlButtonHandler>> bindings,
        boost::shared_ptr<MouseSensibilitySliderHandler> sensitivity,
        boost::shared_ptr<InvertMouseCheckboxHandler> invertX, boost::shared_ptr<InvertMouseCheckboxHandler> invertY,
        boost::shared_ptr<TolvekSave> settings, boost::shared_ptr<gui::GuiSystem> guiSystem);

    // Also hands the default accept key to the GUI, so that the binding shown
    // is the one that clicks.
    void onClick() override;

private:
    boost::shared_ptr<utils::PointerList<ControlButtonHandler>> bindings;
    boost::shared_ptr<MouseSensibilitySliderHandler> sensitivity;
    boost::shared_ptr<InvertMouseCheckboxHandler> invertX;
    boost::shared_ptr<InvertMouseCheckboxHandler> invertY;
    boost::shared_ptr<TolvekSave> settings;
    boost::shared_ptr<gui::GuiSystem> guiSystem;
};

// The controls window: rebinding, mouse sensitivity and inversion, defaults.
// Building it hands the stored accept key to the GUI.
class ControlsWindowHandler : public input::InputHandler
{
public:
    ControlsWindowHandler(boost::shared_ptr<gui::GuiLayout> controlsLayout, boost::shared_ptr<TolvekSave> settings,
                          boost::shared_ptr<input::ButtonTranslator> translator,
                          boost::shared_ptr<gui::GuiSystem> guiSystem);

    // A press while a binding button waits becomes its binding (Escape only
    // cancels) and is taken from every later handler; otherwise Escape or the
    // return key closes the window.
    void buttonPressed(int code, int device, unsigned char text) override;
    // The release of a taken press gives the window back; the release of
    // the click that started a wait lets the next press be taken.
    void buttonReleased(int code, int device) override;

private:
    void addBinding(const char* name, BindingButtonHandler::Field field);
    // Another window closing this one also ends a capture, keeping the binding.
    void onHidden();
    void endCapture();
    bool isWaiting() const;

    boost::shared_ptr<MouseSensibilitySliderHandler> sensitivity;
    boost::shared_ptr<InvertMouseCheckboxHandler> invertX;
    boost::shared_ptr<InvertMouseCheckboxHandler> invertY;
    boost::shared_ptr<utils::PointerList<ControlButtonHandler>> bindings;
    boost::shared_ptr<gui::BackButtonHandler> backButton;
    boost::shared_ptr<LoadDefaultControlPreferencesButtonHandler> defaultsButton;
    boost::shared_ptr<gui::GuiLayout> layout;
    boost::shared_ptr<TolvekSave> settings;
    boost::shared_ptr<gui::MouseCursor> mouseCursor;
    boost::shared_ptr<input::ButtonTranslator> translator;
    bool keyCaptured = false;
    // A binding button waits and the press that clicked it is over: the
    // next press is the one to take.
    bool clickReleased = false;
};

} // namespace tolvek
