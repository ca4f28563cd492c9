/*
 * Wires the options window's buttons to the settings windows they open, and its back button to
 * closing the window. The menu constructor also wires a profile button, while the in-game one
 * leaves profileButton empty. Both build their openers through the same helper on the window's own
 * layout. Keys go to closeOnReturnKey together with the saved settings.
 */
#include "game/ui/OptionsWindowHandler.h"

#include "game/ui/CloseKeys.h"

namespace tolvek
{

OptionsWindowHandler::OptionsWindowHandler(Layout optionsLayout, Layout graphicsLayout, Layout soundLayout,
                                           Layout controlsLayout, Layout profileLayout, Layout connectionLayout,
                                           boost::shared_ptr<TolvekSave> settings)
    : layout(optionsLayout), settings(settings)
{
    graphicsButton = opener("GraphicsButton", graphicsLayout);
    soundButton = opener("SoundButton", soundLayout);
    controlsButton = opener("ControlsButton", controlsLayout);
    profileButton = opener("ProfileButton", profileLayout);
    connectionButton = opener("ConnectionButton", connectionLayout);
    backButton.reset(new gui::BackButtonHandler(layout->findWidget("BackButton"), layout));
}

// profileButton is left null in this constructor.
OptionsWindowHandler::OptionsWindowHandler(Layout optionsIngameLayout, Layout graphicsLayout, Layout soundLayout,
                                           Layout controlsLayout, Layout connectionLayout,
                                           boost::shared_ptr<TolvekSave> settings)
    : layout(optionsIngameLayout), settings(settings)
{
    graphicsButton = opener("GraphicsButton", graphicsLayout);
    soundButton = opener("SoundButton", soundLayout);
    controlsButton = opener("ControlsButton", controlsLayout);
    connectionButton = opener("ConnectionButton", connectionLayout);
    backButton.reset(new gui::BackButtonHandler(layout->findWidget("BackButton"), layout));
}

// Each opener looks its button up by name in this window's layout and names this window as the
// caller of target.
boost::shared_ptr<gui::WindowCallerButtonHandler> OptionsWindowHandler::opener(const char* button,
                                                                              Layout target) const
{
    return boost::shared_ptr<gui::WindowCallerButtonHandler>(
        new gui::WindowCallerButtonHandler(layout->findWidget(button), layout, target, false));
}

void OptionsWindowHandler::buttonPressed(int code, int /*device*/, unsigned char /*text*/)
{
    // closeOnReturnKey decides from the key code and the saved settings whether the key closes
    // this window.
    closeOnReturnKey(*layout, *settings, code);
}

} // namespace tolvek
