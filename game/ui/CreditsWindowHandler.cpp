#include "game/ui/CreditsWindowHandler.h"

#include <boost/make_shared.hpp>
#include <MyGUI.h>

#include "game/ui/CloseKeys.h"

namespace tolvek
{

CreditsWindowHandler::CreditsWindowHandler(boost::shared_ptr<gui::GuiLayout> creditsLayout,
                                           boost::shared_ptr<TolvekSave> settings)
    : creditsLayout(creditsLayout), settings(settings)
{
    creditsLayout->findWidget("CreditsImagebox")->castType<MyGUI::ImageBox>()->setImageTexture("ombrixcredits.jpg");
    // A plain back button: opening the title window from here would make the
    // credits its caller, and a later log-off would bring them back.
    backButton = boost::make_shared<gui::BackButtonHandler>(creditsLayout->findWidget("BackButton"), creditsLayout);
}

void CreditsWindowHandler::buttonPressed(int code, int /*device*/, unsigned char /*text*/)
{
    closeOnReturnKey(*creditsLayout, *settings, code);
}

} // namespace tolvek
