#pragma once

#include <boost/shared_ptr.hpp>

#include "engine/media/gui/BackButtonHandler.h"
#include "engine/media/gui/GuiLayout.h"
#include "engine/media/gui/WindowCallerButtonHandler.h"
#include "engine/media/input/InputHandler.h"
#include "game/session/TolvekSave.h"

namespace tolvek
{

// The hub of the settings windows: its buttons open them, and it changes
// nothing itself. The menu's window also opens the profile; the in-game one
// has no profile button.
class OptionsWindowHandler : public input::InputHandler
{
public:
    typedef boost::shared_ptr<gui::GuiLayout> Layout;

    OptionsWindowHandler(Layout optionsLayout, Layout graphicsLayout, Layout soundLayout, Layout controlsLayout,
                         Layout profileLayout, Layout connectionLayout, boost::shared_ptr<TolvekSave> settings);
    OptionsWindowHandler(Layout optionsIngameLayout, Layout graphicsLayout, Layout soundLayout,
                         Layout controlsLayout, Layout connectionLayout, boost::shared_ptr<TolvekSave> settings);

    void buttonPressed(int code, int device, unsigned char text) override;

private:
    boost::shared_ptr<gui::WindowCallerButtonHandler> opener(const char* button, Layout target) const;

    Layout layout;
    boost::shared_ptr<TolvekSave> settings;
    boost::shared_ptr<gui::WindowCallerButtonHandler> graphicsButton;
    boost::shared_ptr<gui::WindowCallerButtonHandler> soundButton;
    boost::shared_ptr<gui::WindowCallerButtonHandler> controlsButton;
    boost::shared_ptr<gui::WindowCallerButtonHandler> profileButton;
    boost::shared_ptr<gui::WindowCallerButtonHandler> connectionButton;
    boost::shared_ptr<gui::BackButtonHandler> backButton;
};

} // namespace tolvek
