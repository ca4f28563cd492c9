#include "app/tolvek/ServerDownWindowHandler.h"

#include <MyGUI_TextBox.h>

#include "game/accounts/ExitTrigger.h"
#include "engine/media/gui/GuiLayout.h"

namespace tolvek
{

ServerDownWindowHandler::ServerDownWindowHandler(boost::shared_ptr<gui::GuiLayout> loginLayout,
                                                 boost::shared_ptr<ExitTrigger> exitTrigger)
    : exitTrigger(exitTrigger)
{
    for (const char* name :
         {"LoginButton", "RegisterButton", "ForgotButton", "UsernameOrEmailEditbox", "PasswordEditbox"})
        loginLayout->findWidget(name)->setEnabled(false);
    exitButton = loginLayout->findWidget("ExitButton");
    // Looked up before binding: a failed lookup leaves no click bound to a
    // handler that never finished.
    MyGUI::TextBox* errorText = loginLayout->findWidget("ErrorMessageTextbox")->castType<MyGUI::TextBox>();
    exitButton->eventMouseButtonClick += MyGUI::newDelegate(this, &ServerDownWindowHandler::onExit);
    errorText->setCaption(MESSAGE);
}

// The widgets outlive this handler; they must not call back into it.
ServerDownWindowHandler::~ServerDownWindowHandler()
{
    exitButton->eventMouseButtonClick -= MyGUI::newDelegate(this, &ServerDownWindowHandler::onExit);
}

void ServerDownWindowHandler::onExit(MyGUI::Widget* /*sender*/)
{
    exitTrigger->requestExit();
}

} // namespace tolvek
