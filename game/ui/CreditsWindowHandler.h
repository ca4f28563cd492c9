#pragma once

#include <boost/shared_ptr.hpp>

#include "engine/media/gui/BackButtonHandler.h"
#include "engine/media/gui/GuiLayout.h"
#include "engine/media/input/InputHandler.h"
#include "game/session/TolvekSave.h"

namespace tolvek
{

// The credits picture, opened from the title window. Its back button and the
// close keys both close it and bring the title window back.
class CreditsWindowHandler : public input::InputHandler
{
public:
    CreditsWindowHandler(boost::shared_ptr<gui::GuiLayout> creditsLayout, boost::shared_ptr<TolvekSave> settings);

    void buttonPressed(int code, int device, unsigned char text) override;

private:
    boost::shared_ptr<gui::GuiLayout> creditsLayout;
    boost::shared_ptr<TolvekSave> settings;
    boost::shared_ptr<gui::BackButtonHandler> backButton;
};

} // namespace tolvek
