/*
 * Handles the connection settings window, where the player chooses whether to use a fixed UDP port
 * and which one. The checkbox is saved as soon as it changes. The port is saved only through the
 * save button, after it has been checked and kept between 1024 and 65535. Each time the window is
 * shown, both values are read again from the settings.
 */
#include "game/ui/ConnectionWindowHandler.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include <boost/algorithm/string/trim.hpp>
#include <MyGUI_EditBox.h>
#include <MyGUI_TextIterator.h>

#include "game/ui/CloseKeys.h"

namespace tolvek
{

namespace
{

// The whole text as one decimal number, or false.
bool readPort(const std::string& text, long long& port)
{
    // Anything longer than 10 characters is refused before parsing.
    if (text.empty() || text.size() > 10)
        return false; // eleven digits do not fit the stored port
    std::size_t used = 0;
    try
    {
        port = std::stoll(text, &used, 10);
    }
    catch (const std::exception&)
    {
        return false;
    }
    // Whitespace and a sign are accepted before the digits, but "80x" fails because not all of it
    // was used; "-5" passes here and the caller raises it to 1024.
    return used == text.size() && port >= INT32_MIN && port <= INT32_MAX;
}

} // namespace

FixedPortOptionsHandler::FixedPortOptionsHandler(MyGUI::Button* checkbox, MyGUI::EditBox* portEdit,
                                                 MyGUI::Widget* saveButton, boost::shared_ptr<TolvekSave> settings,
                                                 PortInUse portInUse)
    : CheckboxHandler(checkbox), portEdit(portEdit), saveButton(saveButton), settings(settings),
      portInUse(portInUse)
{
    saveButton->eventMouseButtonClick += MyGUI::newDelegate(this, &FixedPortOptionsHandler::onSaveClicked);
}

// The save button outlives this handler; it must not call back into it.
FixedPortOptionsHandler::~FixedPortOptionsHandler()
{
    saveButton->eventMouseButtonClick -= MyGUI::newDelegate(this, &FixedPortOptionsHandler::onSaveClicked);
}

void FixedPortOptionsHandler::onCheckChanged(bool selected)
{
    settings->useFixedPort = selected;
    settings->save();
    showPort();
}

void FixedPortOptionsHandler::savePort()
{
    // Colour tags are removed, leaving only the plain text.
    std::string text = MyGUI::TextIterator::getOnlyText(portEdit->getOnlyText()).asUTF8();
    boost::algorithm::trim(text);
    if (text.empty())
        text = std::to_string(LOWEST_PORT);
    long long port = 0;
    if (!readPort(text, port))
    {
        // Unreadable text leaves the setting alone and puts the stored port back in the box.
        portEdit->setOnlyText(std::to_string(settings->fixedPort));
        return;
    }
    // "80" becomes 1024 and "70000" becomes 65535, and the box shows the value that was stored.
    port = std::min<long long>(std::max<long long>(port, LOWEST_PORT), HIGHEST_PORT);
    portEdit->setOnlyText(std::to_string(port));
    settings->fixedPort = static_cast<std::int32_t>(port);
    settings->save();
}

void FixedPortOptionsHandler::showSettings()
{
    setChecked(settings->useFixedPort);
    showPort();
}

void FixedPortOptionsHandler::onSaveClicked(MyGUI::Widget* /*sender*/)
{
    savePort();
}

void FixedPortOptionsHandler::showPort()
{
    // Without a fixed port, a port in use of 0 or less, or no way to ask for one, leaves the box
    // empty.
    std::string shown;
    if (settings->useFixedPort)
        shown = std::to_string(settings->fixedPort);
    else if (portInUse && portInUse() > 0)
        shown = std::to_string(portInUse());
    portEdit->setOnlyText(shown);
    // The box can be edited only when a fixed port is used.
    portEdit->setEnabled(settings->useFixedPort);
}

ConnectionWindowHandler::ConnectionWindowHandler(boost::shared_ptr<gui::GuiLayout> connectionLayout,
                                                 boost::shared_ptr<TolvekSave> settings, PortInUse portInUse)
    : layout(connectionLayout), settings(settings)
{
    MyGUI::Button* checkbox = layout->findWidget("UseFixedPortCheckbox")->castType<MyGUI::Button>();
    MyGUI::EditBox* portEdit = layout->findWidget("FixedPortEditbox")->castType<MyGUI::EditBox>();
    MyGUI::Widget* saveButton = layout->findWidget("FixedPortSaveButton");
    fixedPort.reset(new FixedPortOptionsHandler(checkbox, portEdit, saveButton, settings, portInUse));
    FixedPortOptionsHandler* handler = fixedPort.get();
    // The raw pointer stays valid because shownConnection is destroyed before fixedPort, as
    // members go in reverse order of declaration.
    shownConnection = layout->connectShown([handler] { handler->showSettings(); });
    backButton.reset(new gui::BackButtonHandler(layout->findWidget("BackButton"), layout));
}

void ConnectionWindowHandler::buttonPressed(int code, int /*device*/, unsigned char /*text*/)
{
    closeOnReturnKey(*layout, *settings, code);
}

} // namespace tolvek
