/*
 * Drives the host's allowed-monsters window. One handler fills and edits two list boxes, every
 * kind and the allowed kinds; the window handler owns it, refreshes it each time the layout is
 * shown, and on OK writes the allowed list into the shared settings and publishes them. Edits stay
 * in the list box until apply succeeds, and the next refresh replaces edits that were never
 * applied.
 */
#include "game/ui/AllowedMonstersWindowHandler.h"

#include <boost/make_shared.hpp>

#include "game/protocol/GameSettings.h"
#include "game/session/MessageSystem.h"
#include "game/ui/LobbyNames.h"

namespace tolvek
{

AllowedMonstersHandler::AllowedMonstersHandler(boost::shared_ptr<gui::GuiLayout> layout,
                                               boost::shared_ptr<SettingsPublisher> publisher)
    : publisher(publisher), addButton(layout->findWidget("AddMonsterButton")),
      removeButton(layout->findWidget("RemoveMonsterButton"))
{
    monstersListbox = layout->findWidget("MonstersListbox")->castType<MyGUI::ListBox>();
    allowedMonstersListbox = layout->findWidget("AllowedMonstersListbox")->castType<MyGUI::ListBox>();
    for (int kind = 0; kind < MONSTER_KINDS; ++kind)
        monstersListbox->addItem(monsterNameFromIndex(kind));
    // The delegates hold the raw this pointer, which is why the destructor removes them again.
    addButton->eventMouseButtonClick += MyGUI::newDelegate(this, &AllowedMonstersHandler::addSelected);
    removeButton->eventMouseButtonClick += MyGUI::newDelegate(this, &AllowedMonstersHandler::removeSelected);
}

// The buttons outlive this handler; they must not call back into it.
AllowedMonstersHandler::~AllowedMonstersHandler()
{
    addButton->eventMouseButtonClick -= MyGUI::newDelegate(this, &AllowedMonstersHandler::addSelected);
    removeButton->eventMouseButtonClick -= MyGUI::newDelegate(this, &AllowedMonstersHandler::removeSelected);
}

void AllowedMonstersHandler::refresh()
{
    // Rebuilt from the settings each time, in kind order, whatever the list box held before.
    allowedMonstersListbox->removeAllItems();
    for (int kind = 0; kind < MONSTER_KINDS; ++kind)
        if (publisher->getSettings().allowedMonsters.at(kind))
            allowedMonstersListbox->addItem(monsterNameFromIndex(kind));
}

void AllowedMonstersHandler::addSelected(MyGUI::Widget* /*sender*/)
{
    const std::size_t selected = monstersListbox->getIndexSelected();
    if (selected == MyGUI::ITEM_NONE)
        return;
    const MyGUI::UString name = monstersListbox->getItemNameAt(selected);
    // Matched by the displayed name, so a kind is never listed twice.
    if (allowedMonstersListbox->findItemIndexWith(name) == MyGUI::ITEM_NONE)
        allowedMonstersListbox->addItem(name);
}

void AllowedMonstersHandler::removeSelected(MyGUI::Widget* /*sender*/)
{
    const std::size_t selected = allowedMonstersListbox->getIndexSelected();
    if (selected != MyGUI::ITEM_NONE)
        allowedMonstersListbox->removeItemAt(selected);
}

bool AllowedMonstersHandler::apply()
{
    // Built aside: a refused list must leave the host's monsters as they were.
    std::vector<bool> allowed(MONSTER_KINDS, false);
    for (std::size_t item = 0; item < allowedMonstersListbox->getItemCount(); ++item)
        allowed.at(monsterIndexFromName(allowedMonstersListbox->getItemNameAt(item))) = true;
    // On an empty list this returns before the settings are touched, and the vector built above is
    // dropped.
    if (allowedMonstersListbox->getItemCount() == 0)
        return false;
    publisher->getSettings().allowedMonsters = allowed;
    return true;
}

AllowedMonstersWindowHandler::AllowedMonstersWindowHandler(boost::shared_ptr<gui::GuiLayout> layout,
                                                           boost::shared_ptr<SettingsPublisher> publisher)
    : layout(layout), publisher(publisher), okButton(layout->findWidget("OkButton"))
{
    monsters = boost::make_shared<AllowedMonstersHandler>(layout, publisher);
    AllowedMonstersHandler* list = monsters.get();
    // The lambda holds a raw pointer to the list handler. shownConnection is declared after
    // monsters, so it is destroyed first and disconnects before the handler is freed.
    shownConnection = layout->connectShown([list] { list->refresh(); });
    okButton->eventMouseButtonClick += MyGUI::newDelegate(this, &AllowedMonstersWindowHandler::onOkClick);
}

// The window outlives this handler; it must not call back into it.
AllowedMonstersWindowHandler::~AllowedMonstersWindowHandler()
{
    okButton->eventMouseButtonClick -= MyGUI::newDelegate(this, &AllowedMonstersWindowHandler::onOkClick);
}

void AllowedMonstersWindowHandler::onOkClick(MyGUI::Widget* /*sender*/)
{
    // Nothing is published while apply refuses, so peers never receive a list without monsters,
    // and the window stays open for the host to add one.
    if (!monsters->apply())
    {
        showMessage("Please add at least one monster to the Allowed Monsters list");
        return;
    }
    publisher->publish();
    layout->hide(true);
}

} // namespace tolvek
