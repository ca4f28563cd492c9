#include "game/ui/PauseWindowHandler.h"

#include <boost/make_shared.hpp>

#include "engine/media/gui/MouseCursor.h"

namespace tolvek
{

PauseWindowHandler::PauseWindowHandler(const Parts& parts) : parts(parts)
{
    gui::GuiLayout& pause = *parts.pauseLayout;
    resumeButton = boost::make_shared<ResumeGameButtonHandler>(pause.findWidget("ResumeGameButton"),
                                                               parts.pauseLayout, parts.pauseHandler);
    optionsButton = boost::make_shared<gui::WindowCallerButtonHandler>(
        pause.findWidget("OptionsButton"), parts.pauseLayout, parts.optionsIngameLayout, false);
    backToTitleButton = boost::make_shared<BackToTitleButtonHandler>(
        pause.findWidget("BackToTitleButton"), parts.pauseLayout, parts.titleLayout, parts.loadingLayout,
        parts.requestStageUnload, parts.outbox);
    exitButton = boost::make_shared<ExitButtonHandler>(pause.findWidget("ExitGameButton"), parts.exitTrigger);
}

void PauseWindowHandler::buttonPressed(int code, int /*device*/, unsigned char /*text*/)
{
    if (!active || (code != parts.controls->pause && code != ESCAPE))
        return;
    // The game is over: there is nothing left to pause, and the countdown
    // takes the players back to the lobby by itself.
    if (parts.states->current() == POSGAME_STATE)
        return;
    // Escape in the in-game options belongs to that window: it closes it and brings this one back.
    if (parts.optionsIngameLayout->isVisible())
        return;
    const PauseControl& pauseHandler = *parts.pauseHandler;
    if ((pauseHandler.isEnabled() && !pauseHandler.isPaused()) || !gui::MouseCursor::getInstance()->isVisible())
        open();
    else if (parts.pauseLayout->isVisible())
        close();
}

void PauseWindowHandler::open()
{
    gui::MouseCursor::getInstance()->show();
    if (parts.states->current() == PREGAME_STATE)
        parts.pauseLayout->showFrom(parts.startGameLayout, false);
    else
        parts.pauseLayout->showFrom(boost::shared_ptr<gui::GuiLayout>(), false);
    parts.pauseHandler->pause(false);
}

void PauseWindowHandler::close()
{
    gui::MouseCursor::getInstance()->hide();
    parts.pauseLayout->hide(true);
    if (parts.pauseHandler->isEnabled())
        parts.pauseHandler->resume();
}

} // namespace tolvek
