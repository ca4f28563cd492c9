#pragma once

#include <functional>

#include <boost/shared_ptr.hpp>
#include <boost/signals2/connection.hpp>

#include "engine/media/gui/BackButtonHandler.h"
#include "engine/media/gui/CheckboxHandler.h"
#include "engine/media/gui/GuiLayout.h"
#include "engine/media/input/InputHandler.h"
#include "game/session/TolvekSave.h"

namespace MyGUI
{
class EditBox;
}

namespace tolvek
{

// The UDP port this run of the game uses; -1 while it has none.
typedef std::function<int()> PortInUse;

// The fixed UDP port: whether to use it and which. Both count from the next
// start; without a fixed port the box shows the port in use, for reading only.
class FixedPortOptionsHandler : public gui::CheckboxHandler
{
public:
    static const int LOWEST_PORT = 1024;
    static const int HIGHEST_PORT = 65535;

    FixedPortOptionsHandler(MyGUI::Button* checkbox, MyGUI::EditBox* portEdit, MyGUI::Widget* saveButton,
                            boost::shared_ptr<TolvekSave> settings, PortInUse portInUse = PortInUse());
    ~FixedPortOptionsHandler() override;

    void onCheckChanged(bool selected) override;
    // Stores the typed port, kept within the usable ports. Text that is not
    // one whole number leaves the stored port as it was and shows it again.
    virtual void savePort();
    void showSettings();

private:
    void onSaveClicked(MyGUI::Widget* sender);
    void showPort();

    MyGUI::EditBox* portEdit;
    MyGUI::Widget* saveButton;
    boost::shared_ptr<TolvekSave> settings;
    PortInUse portInUse;
};

class ConnectionWindowHandler : public input::InputHandler
{
public:
    ConnectionWindowHandler(boost::shared_ptr<gui::GuiLayout> connectionLayout,
                            boost::shared_ptr<TolvekSave> settings, PortInUse portInUse = PortInUse());

    void buttonPressed(int code, int device, unsigned char text) override;

private:
    boost::shared_ptr<gui::GuiLayout> layout;
    boost::shared_ptr<TolvekSave> settings;
    boost::shared_ptr<FixedPortOptionsHandler> fixedPort;
    boost::shared_ptr<gui::BackButtonHandler> backButton;
    // Let go first: the window outlives this handler.
    boost::signals2::scoped_connection shownConnection;
};

} // namespace tolvek
