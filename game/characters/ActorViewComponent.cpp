/*
 * Keeps the Statue's screen views in step with its point of view and mode: initialise and each
 * point-of-view or state message rerun refreshView, which picks the mode view for its own player
 * or the figure otherwise.
 */
#include "game/characters/ActorViewComponent.h"

#include "engine/core/entities/Entity.h"
#include "game/characters/statue/PovComponent.h"
#include "game/characters/statue/StatueMessages.h"
#include "game/characters/statue/StatueStateComponent.h"
#include "game/session/MessageSystem.h"

namespace tolvek
{

namespace
{

// One per mode value 0 to 2, the numbering both the texts array and setModeView use.
const int MODES = 3;

} // namespace

ActorViewComponent::ActorViewComponent(boost::shared_ptr<StatueViews> views) : views(views)
{
    // initialise fetches both from the entity, so the entity must carry them before it runs.
    required.push_back(typeid(PovComponent));
    required.push_back(typeid(StatueStateComponent));
    // All three start off, so none shows before the first refresh.
    for (int mode = 0; mode < MODES; ++mode)
        views->setModeView(mode, false);
}

void ActorViewComponent::initialise()
{
    pov = getEntity()->getComponent<PovComponent>();
    state = getEntity()->getComponent<StatueStateComponent>();
    refreshView();
}

void ActorViewComponent::uninitialise()
{
    for (int mode = 0; mode < MODES; ++mode)
        views->setModeView(mode, false);
    views->removeViews();
}

void ActorViewComponent::handleMessage(boost::shared_ptr<entities::Message> message)
{
    if (messageAs<PovChangedMessage>(message) || messageAs<StateChangedMessage>(message))
        refreshView();
}

void ActorViewComponent::refreshView()
{
    const int mode = state->getMode();
    // Through its own eyes the mode's view shows; otherwise only the figure changes, and a mode
    // outside the three leaves everything as it was.
    if (pov->getPov() == PovComponent::OWN_EYES)
        showModeView();
    else if (mode == TRAPPER || mode == SEEKER)
        views->showFigure(false);
    else if (mode == DESTROYER)
        views->showFigure(true);
}

void ActorViewComponent::showModeView()
{
    static const char* const texts[MODES] = {TRAPPER_TEXT, SEEKER_TEXT, DESTROYER_TEXT};
    const int mode = state->getMode();
    // An out-of-range mode returns before the message, so nothing changes.
    if (mode < 0 || mode >= MODES)
        return;
    showMessage(texts[mode]);
    for (int view = 0; view < MODES; ++view)
        views->setModeView(view, view == mode);
    views->showFigure(true);
}

} // namespace tolvek
