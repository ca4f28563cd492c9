#pragma once

#include <vector>

#include <boost/shared_ptr.hpp>
#include <boost/signals2/connection.hpp>
#include <MyGUI.h>

#include "engine/core/events/EventHandler.h"
#include "engine/media/gui/CheckboxHandler.h"
#include "engine/media/gui/GuiLayout.h"
#include "game/ui/SettingsPublisher.h"

namespace tolvek
{

class StageDatabase;

// The box of one stage in the stage-selection window.
class StageCheckboxHandler : public gui::CheckboxHandler
{
public:
    StageCheckboxHandler(MyGUI::Button* checkbox, boost::shared_ptr<gui::GuiLayout> stageSelectionLayout,
                         boost::shared_ptr<SettingsPublisher> publisher, int stageId);

    // With one stage to choose, a click on any box chooses its stage.
    void onCheckChanged(bool ticked) override;
    // Ticked exactly when the stage is allowed.
    void showAllowedState();
    bool isTicked() const;
    int getStageId() const { return stageId; }

private:
    boost::shared_ptr<gui::GuiLayout> stageSelectionLayout;
    boost::shared_ptr<SettingsPublisher> publisher;
    int stageId;
};

// Over the disabled lobby: the host ticks the stages to draw from and
// confirms, or clicks the one stage to play.
class StageSelectionWindowHandler : public events::EventHandler
{
public:
    static constexpr float FREQUENCY = 60;

    StageSelectionWindowHandler(boost::shared_ptr<gui::GuiLayout> lobbyLayout,
                                boost::shared_ptr<gui::GuiLayout> stageSelectionLayout,
                                boost::shared_ptr<SettingsPublisher> publisher,
                                boost::shared_ptr<const StageDatabase> stages);
    ~StageSelectionWindowHandler() override;
    StageSelectionWindowHandler(const StageSelectionWindowHandler&) = delete;
    StageSelectionWindowHandler& operator=(const StageSelectionWindowHandler&) = delete;

    // Opens the window at the next tick of the menu's events.
    void requestShow() { showRequested = true; }
    bool handle(float elapsed) override;
    void onShown();
    void prepareCheckMode();
    void prepareChooseMode();
    void onOkClick(MyGUI::Widget* sender);

    const std::vector<boost::shared_ptr<StageCheckboxHandler>>& getCheckboxes() const { return checkboxes; }

private:
    boost::shared_ptr<gui::GuiLayout> lobbyLayout;
    boost::shared_ptr<gui::GuiLayout> stageSelectionLayout;
    std::vector<boost::shared_ptr<StageCheckboxHandler>> checkboxes;
    boost::shared_ptr<SettingsPublisher> publisher;
    MyGUI::Widget* okButton;
    MyGUI::TextBox* titleTextbox;
    boost::signals2::scoped_connection shownConnection;
    bool showRequested = false;
};

} // namespace tolvek
