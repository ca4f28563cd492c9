/*
 * Declares the pause window's input handler. It builds its four button handlers from one bundle of
 * shared parts and answers key presses only between onStageLoaded and onStageUnloaded.
 */
#pragma once

#include <boost/shared_ptr.hpp>

#include "engine/media/gui/GuiLayout.h"
#include "engine/media/gui/WindowCallerButtonHandler.h"
#include "engine/media/input/InputHandler.h"
#include "game/accounts/ExitTrigger.h"
#include "game/session/Controls.h"
#include "game/ui/ExitButtonHandler.h"
#include "game/ui/PauseButtonHandlers.h"

namespace tolvek
{

// The in-game menu, opened and closed by the pause key or Escape while a
// stage is loaded: resume, the in-game options, back to the title, exit.
class PauseWindowHandler : public input::InputHandler
{
public:
    // Checked on each press alongside the configured pause key from controls.
    static constexpr int ESCAPE = 1;

    // Copied whole into the handler; the button handlers take their layouts and services from it.
    struct Parts
    {
        boost::shared_ptr<gui::GuiLayout> pauseLayout;
        boost::shared_ptr<gui::GuiLayout> titleLayout;
        boost::shared_ptr<gui::GuiLayout> loadingLayout;
        boost::shared_ptr<gui::GuiLayout> optionsIngameLayout;
        // The window the pause layout is shown from while the app state is Pregame.
        boost::shared_ptr<gui::GuiLayout> startGameLayout;
        boost::shared_ptr<PauseControl> pauseHandler;
        StageUnloadRequest requestStageUnload;
        boost::shared_ptr<Controls> controls;
        boost::shared_ptr<ExitTrigger> exitTrigger;
        boost::shared_ptr<SessionOutbox> outbox;
        // Read on each press: Posgame ignores the keys, and Pregame changes where the window opens
        // from.
        boost::shared_ptr<AppStates> states;
    };

    explicit PauseWindowHandler(const Parts& parts);

    void buttonPressed(int code, int device, unsigned char text) override;
    void onStageLoaded() { active = true; }
    void onStageUnloaded() { active = false; }

    bool isActive() const { return active; }

private:
    void open();
    void close();

    Parts parts;
    boost::shared_ptr<ResumeGameButtonHandler> resumeButton;
    boost::shared_ptr<gui::WindowCallerButtonHandler> optionsButton;
    boost::shared_ptr<BackToTitleButtonHandler> backToTitleButton;
    boost::shared_ptr<ExitButtonHandler> exitButton;
    // False until a stage loads, so presses outside a stage do nothing.
    bool active = false;
};

} // namespace tolvek
