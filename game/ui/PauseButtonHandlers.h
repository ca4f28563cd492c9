/*
 * Declares the two pause-window button handlers; each takes its widget and the shared layouts and
 * services its onClick uses at construction, and keeps them for its lifetime.
 */
#pragma once

#include <boost/shared_ptr.hpp>

#include "engine/media/gui/ButtonHandler.h"
#include "engine/media/gui/GuiLayout.h"
#include "game/ui/LoadingScreen.h"
#include "game/ui/PauseControl.h"
#include "game/ui/SessionOutbox.h"

namespace tolvek
{

// Closes the pause window and goes on playing.
class ResumeGameButtonHandler : public gui::ButtonHandler
{
public:
    ResumeGameButtonHandler(MyGUI::Widget* button, boost::shared_ptr<gui::GuiLayout> pauseLayout,
                            boost::shared_ptr<PauseControl> pauseHandler);

    void onClick() override;

private:
    boost::shared_ptr<gui::GuiLayout> pauseLayout;
    // Resumed only after the cursor and the pause layout are hidden.
    boost::shared_ptr<PauseControl> pauseHandler;
};

// Leaves the session and the game; the title window follows the unload
// behind the loading screen.
class BackToTitleButtonHandler : public gui::ButtonHandler
{
public:
    BackToTitleButtonHandler(MyGUI::Widget* button, boost::shared_ptr<gui::GuiLayout> pauseLayout,
                             boost::shared_ptr<gui::GuiLayout> titleLayout,
                             boost::shared_ptr<gui::GuiLayout> loadingLayout, StageUnloadRequest requestStageUnload,
                             boost::shared_ptr<SessionOutbox> outbox);

    void onClick() override;

private:
    boost::shared_ptr<gui::GuiLayout> pauseLayout;
    // Never shown directly: the loading layout is shown from it, so it returns when the loading
    // screen hides.
    boost::shared_ptr<gui::GuiLayout> titleLayout;
    boost::shared_ptr<gui::GuiLayout> loadingLayout;
    StageUnloadRequest requestStageUnload;
    // Carries both the master-server leave request and the client that leaves the session.
    boost::shared_ptr<SessionOutbox> outbox;
};

} // namespace tolvek
