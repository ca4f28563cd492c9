#pragma once

#include <boost/shared_ptr.hpp>
#include <boost/signals2/connection.hpp>
#include <MyGUI.h>

#include "engine/media/gui/GuiLayout.h"
#include "game/ui/SettingsPublisher.h"

namespace tolvek
{

// The two lists of the allowed-monsters window: every monster kind, and the
// kinds the host allows.
class AllowedMonstersHandler
{
public:
    static constexpr int MONSTER_KINDS = 4;

    AllowedMonstersHandler(boost::shared_ptr<gui::GuiLayout> layout, boost::shared_ptr<SettingsPublisher> publisher);
    virtual ~AllowedMonstersHandler();
    AllowedMonstersHandler(const AllowedMonstersHandler&) = delete;
    AllowedMonstersHandler& operator=(const AllowedMonstersHandler&) = delete;

    // The allowed list as the settings have it, in kind order.
    void refresh();
    void addSelected(MyGUI::Widget* sender);
    void removeSelected(MyGUI::Widget* sender);
    // Takes the allowed list into the settings; an empty list is refused and
    // changes nothing.
    bool apply();

private:
    boost::shared_ptr<SettingsPublisher> publisher;
    MyGUI::Widget* addButton;
    MyGUI::Widget* removeButton;
    MyGUI::ListBox* monstersListbox;
    MyGUI::ListBox* allowedMonstersListbox;
};

// The allowed-monsters window, opened over the lobby by the host.
class AllowedMonstersWindowHandler
{
public:
    AllowedMonstersWindowHandler(boost::shared_ptr<gui::GuiLayout> layout,
                                 boost::shared_ptr<SettingsPublisher> publisher);
    virtual ~AllowedMonstersWindowHandler();
    AllowedMonstersWindowHandler(const AllowedMonstersWindowHandler&) = delete;
    AllowedMonstersWindowHandler& operator=(const AllowedMonstersWindowHandler&) = delete;

    void onOkClick(MyGUI::Widget* sender);

private:
    boost::shared_ptr<gui::GuiLayout> layout;
    boost::shared_ptr<AllowedMonstersHandler> monsters;
    boost::shared_ptr<SettingsPublisher> publisher;
    MyGUI::Widget* okButton;
    boost::signals2::scoped_connection shownConnection;
};

} // namespace tolvek
