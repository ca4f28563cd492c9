/*
 * Lets the lobby's host limit the stages in one of two modes, read from the shared game settings
 * each time the window opens. In random-stage mode the boxes show the allowed list, and OK
 * rebuilds that list from the ticked boxes. In chosen-stage mode every box starts ticked, OK is
 * hidden, and a change on any box makes its stage the only allowed one. Either way the settings
 * are published and the window hidden. Opening is deferred: requestShow sets a flag that handle
 * acts on at its next tick.
 */
#include "game/ui/StageSelectionWindowHandler.h"

#include <algorithm>
#include <stdexcept>

#include <boost/make_shared.hpp>

#include "game/protocol/GameSettings.h"
#include "game/rules/StageDatabase.h"

namespace tolvek
{

StageCheckboxHandler::StageCheckboxHandler(MyGUI::Button* checkbox,
                                           boost::shared_ptr<gui::GuiLayout> stageSelectionLayout,
                                           boost::shared_ptr<SettingsPublisher> publisher, int stageId)
    : CheckboxHandler(checkbox), stageSelectionLayout(stageSelectionLayout), publisher(publisher), stageId(stageId)
{
}

// The ticked state is ignored. In chosen-stage mode any change of a box chooses its stage; in
// other modes boxes change freely until OK reads them.
void StageCheckboxHandler::onCheckChanged(bool /*ticked*/)
{
    GameSettings& settings = publisher->getSettings();
    if (settings.stageSelectionMode != CHOSEN_STAGE)
        return;
    // Replaces the whole list, so a click on stage 4's box leaves allowedStages as {4}.
    settings.allowedStages = {stageId};
    publisher->publish();
    stageSelectionLayout->hide(true);
}

void StageCheckboxHandler::showAllowedState()
{
    const std::vector<std::int32_t>& allowed = publisher->getSettings().allowedStages;
    // Linear search of the allowed list; a stage listed twice still shows a single tick.
    setChecked(std::find(allowed.begin(), allowed.end(), stageId) != allowed.end());
}

bool StageCheckboxHandler::isTicked() const
{
    return button->getStateSelected();
}

StageSelectionWindowHandler::StageSelectionWindowHandler(boost::shared_ptr<gui::GuiLayout> lobbyLayout,
                                                         boost::shared_ptr<gui::GuiLayout> stageSelectionLayout,
                                                         boost::shared_ptr<SettingsPublisher> publisher,
                                                         boost::shared_ptr<const StageDatabase> stages)
    : EventHandler(FREQUENCY), lobbyLayout(lobbyLayout), stageSelectionLayout(stageSelectionLayout),
      publisher(publisher)
{
    const boost::shared_ptr<std::list<std::string>> names = stages->getStageNames();
    for (const std::string& name : *names)
    {
        const int id = stages->getStageId(name);
        MyGUI::Widget* box;
        try
        {
            // Box names follow the stage id, so id 3 looks for "Stage3Checkbox".
            box = stageSelectionLayout->findWidget("Stage" + std::to_string(id) + "Checkbox");
        }
        catch (const std::runtime_error&)
        {
            // A stage the window has no box for cannot be chosen here.
            continue;
        }
        // Boxes keep the database's name order, which is also the order OK writes the allowed ids
        // in.
        checkboxes.push_back(boost::make_shared<StageCheckboxHandler>(box->castType<MyGUI::Button>(),
                                                                      stageSelectionLayout, publisher, id));
    }
    okButton = stageSelectionLayout->findWidget("OKButton");
    titleTextbox = stageSelectionLayout->findWidget("TitleTextbox")->castType<MyGUI::TextBox>();
    shownConnection = stageSelectionLayout->connectShown([this] { onShown(); });
    // Registered with a raw this pointer, which is why the destructor removes the same delegate.
    okButton->eventMouseButtonClick += MyGUI::newDelegate(this, &StageSelectionWindowHandler::onOkClick);
}

// The window outlives this handler; it must not call back into it.
StageSelectionWindowHandler::~StageSelectionWindowHandler()
{
    okButton->eventMouseButtonClick -= MyGUI::newDelegate(this, &StageSelectionWindowHandler::onOkClick);
}

bool StageSelectionWindowHandler::handle(float /*elapsed*/)
{
    if (showRequested)
    {
        stageSelectionLayout->showFrom(lobbyLayout, true);
        // Cleared after showing, so one request opens the window once, however many ticks follow.
        showRequested = false;
    }
    return true;
}

void StageSelectionWindowHandler::onShown()
{
    switch (publisher->getSettings().stageSelectionMode)
    {
    case RANDOM_STAGE: prepareCheckMode(); break;
    case CHOSEN_STAGE: prepareChooseMode(); break;
    // Any mode other than these two is rejected each time the window opens.
    default: throw std::runtime_error("Invalid stage selection mode.");
    }
}

void StageSelectionWindowHandler::prepareCheckMode()
{
    titleTextbox->setCaption("Check/uncheck the stages");
    for (const auto& checkbox : checkboxes)
        checkbox->showAllowedState();
    okButton->setVisible(true);
}

void StageSelectionWindowHandler::prepareChooseMode()
{
    titleTextbox->setCaption("Select a stage");
    for (const auto& checkbox : checkboxes)
        checkbox->setChecked(true);
    okButton->setVisible(false);
}

void StageSelectionWindowHandler::onOkClick(MyGUI::Widget* /*sender*/)
{
    std::vector<std::int32_t>& allowed = publisher->getSettings().allowedStages;
    // Cleared and rebuilt from the ticks; if no box is ticked, the list is published empty.
    allowed.clear();
    for (const auto& checkbox : checkboxes)
        if (checkbox->isTicked())
            allowed.push_back(checkbox->getStageId());
    publisher->publish();
    stageSelectionLayout->hide(true);
}

} // namespace tolvek
