/*
 * Click handlers for the pause window. Resume hides the mouse cursor and the pause window, then
 * resumes through the pause control. Back to title sends a leave request to the master server and
 * leaves the session. It then hides the pause window and puts the loading screen up in the title
 * window's place before asking for the stage unload.
 */
#include "game/ui/PauseButtonHandlers.h"

#include <boost/make_shared.hpp>

#include "engine/media/gui/MouseCursor.h"
#include "game/protocol/LeaveGameRequest.h"

namespace tolvek
{

ResumeGameButtonHandler::ResumeGameButtonHandler(MyGUI::Widget* button, boost::shared_ptr<gui::GuiLayout> pauseLayout,
                                                 boost::shared_ptr<PauseControl> pauseHandler)
    : ButtonHandler(button), pauseLayout(pauseLayout), pauseHandler(pauseHandler)
{
}

void ResumeGameButtonHandler::onClick()
{
    gui::MouseCursor::getInstance()->hide();
    pauseLayout->hide(true);
    pauseHandler->resume();
}

BackToTitleButtonHandler::BackToTitleButtonHandler(MyGUI::Widget* button,
                                                   boost::shared_ptr<gui::GuiLayout> pauseLayout,
                                                   boost::shared_ptr<gui::GuiLayout> titleLayout,
                                                   boost::shared_ptr<gui::GuiLayout> loadingLayout,
                                                   StageUnloadRequest requestStageUnload,
                                                   boost::shared_ptr<SessionOutbox> outbox)
    : ButtonHandler(button), pauseLayout(pauseLayout), titleLayout(titleLayout), loadingLayout(loadingLayout),
      requestStageUnload(requestStageUnload), outbox(outbox)
{
}

void BackToTitleButtonHandler::onClick()
{
    outbox->toMaster(boost::make_shared<tolvek_network::LeaveGameRequest>());
    outbox->getClient().leaveSession();
    pauseLayout->hide(true);
    // The picture is set before the loading layout is shown, so it is in place when the layout
    // appears.
    setLoadingPicture(*loadingLayout, LOADING_PICTURE);
    // Hiding the loading screen after the unload brings the title window back.
    loadingLayout->showFrom(titleLayout, false);
    // Requested last, with the loading screen already up to cover the unload.
    requestStageUnload();
}

} // namespace tolvek
