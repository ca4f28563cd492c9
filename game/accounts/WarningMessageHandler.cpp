#include "game/accounts/WarningMessageHandler.h"

#include <MyGUI_TextBox.h>

#include "engine/media/gui/GuiLayout.h"

namespace tolvek
{

WarningMessageHandler::WarningMessageHandler(boost::shared_ptr<gui::GuiLayout> layout)
    : layout(layout), okButton(layout->findWidget("OkButton"))
{
    messageTextbox = layout->findWidget("WarningMessageTextbox")->castType<MyGUI::TextBox>();
    okButton->eventMouseButtonClick += MyGUI::newDelegate(this, &WarningMessageHandler::onOk);
}

// The widgets outlive this handler; they must not call back into it.
WarningMessageHandler::~WarningMessageHandler()
{
    okButton->eventMouseButtonClick -= MyGUI::newDelegate(this, &WarningMessageHandler::onOk);
}

void WarningMessageHandler::show(const std::string& text, boost::shared_ptr<gui::GuiLayout> newCaller)
{
    caller = newCaller;
    if (caller)
        caller->disable();
    layout->show();
    messageTextbox->setCaption(text);
}

// The caller stays remembered until the next show.
void WarningMessageHandler::onOk(MyGUI::Widget* /*sender*/)
{
    layout->hide(true);
    if (caller)
        caller->enable();
}

} // namespace tolvek
