#pragma once

#include <cstdint>

#include <boost/shared_ptr.hpp>

#include "engine/media/gui/ButtonHandler.h"
#include "engine/media/gui/GuiLayout.h"
#include "engine/media/gui/GuiSystem.h"
#include "engine/media/gui/MouseCursor.h"
#include "engine/media/input/ButtonTranslator.h"
#include "game/session/TolvekSave.h"

namespace tolvek
{

// A button of the controls window that shows one binding and, once clicked,
// waits for the press that becomes the new binding. While it waits the
// window is disabled and the pointer hidden.
class ControlButtonHandler : public gui::ButtonHandler
{
public:
    static constexpr const char WAITING_CAPTION[] = "Press any key (or Esc to cancel)";
    static constexpr const char UNASSIGNED[] = "Unassigned";

    ControlButtonHandler(MyGUI::Widget* button, boost::shared_ptr<gui::GuiLayout> layout,
                         boost::shared_ptr<TolvekSave> settings,
                         boost::shared_ptr<input::ButtonTranslator> translator);

    void onClick() override;
    virtual void refreshCaption();
    virtual std::int32_t getKey() const = 0;
    // Escape cancels: it never becomes a binding.
    virtual bool acceptsKey(int code) const;
    virtual void setKey(int code) = 0;

    bool isWaitingForKey() const { return waitingForKey; }
    // The capture is over, with or without a new binding.
    void stopWaiting();

protected:
    boost::shared_ptr<TolvekSave> settings;

private:
    boost::shared_ptr<gui::GuiLayout> layout;
    boost::shared_ptr<input::ButtonTranslator> translator;
    boost::shared_ptr<gui::MouseCursor> mouseCursor;
    bool waitingForKey = false;
};

// One action's binding: a field of the key bindings.
class BindingButtonHandler : public ControlButtonHandler
{
public:
    typedef std::int32_t Controls::*Field;

    BindingButtonHandler(MyGUI::Widget* button, boost::shared_ptr<gui::GuiLayout> layout,
                         boost::shared_ptr<TolvekSave> settings,
                         boost::shared_ptr<input::ButtonTranslator> translator, Field field);

    std::int32_t getKey() const override;
    void setKey(int code) override;

private:
    Field field;
};

// Pausing may be bound to Escape itself.
class PauseButtonHandler : public BindingButtonHandler
{
public:
    PauseButtonHandler(MyGUI::Widget* button, boost::shared_ptr<gui::GuiLayout> layout,
                       boost::shared_ptr<TolvekSave> settings,
                       boost::shared_ptr<input::ButtonTranslator> translator);

    bool acceptsKey(int code) const override;
};

// The key that clicks at the pointer: the GUI learns every new binding at once.
class GuiAcceptButtonHandler : public BindingButtonHandler
{
public:
    GuiAcceptButtonHandler(MyGUI::Widget* button, boost::shared_ptr<gui::GuiLayout> layout,
                           boost::shared_ptr<TolvekSave> settings,
                           boost::shared_ptr<input::ButtonTranslator> translator,
                           boost::shared_ptr<gui::GuiSystem> guiSystem);

    void setKey(int code) override;

private:
    boost::shared_ptr<gui::GuiSystem> guiSystem;
};

} // namespace tolvek
