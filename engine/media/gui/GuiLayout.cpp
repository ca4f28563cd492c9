/*
 * Manages a window made of one or more root widgets loaded from a layout. Showing, hiding,
 * enabling and unloading apply to every root. showFrom records the window that opened this one, so
 * that hide can later re-enable it or show it again. Tab and Shift+Tab move key focus between
 * sibling edit boxes, and the window starts hidden.
 */
#include "engine/media/gui/GuiLayout.h"

#include <stdexcept>

#include <MyGUI_InputManager.h>
#include <MyGUI_LayoutManager.h>
#include <MyGUI_Widget.h>

namespace gui
{

namespace
{

const std::string EDIT_BOX_TYPE = "EditBox";

bool isEditBox(MyGUI::Widget* widget)
{
    return widget->getTypeName() == EDIT_BOX_TYPE;
}

// The next edit box after sender among its siblings, wrapping round; sender
// itself only when it is the only one.
MyGUI::Widget* nextEditBox(MyGUI::Widget* parent, MyGUI::Widget* sender, bool backwards)
{
    // Two passes let the search wrap: with sibling boxes A, B, C and sender C, the first pass only
    // marks C as passed, and the second returns A. A sender that is not among the children gives
    // null.
    size_t count = parent->getChildCount();
    bool passed = false;
    for (int pass = 0; pass < 2; ++pass)
    {
        for (size_t step = 0; step < count; ++step)
        {
            MyGUI::Widget* child = parent->getChildAt(backwards ? count - 1 - step : step);
            if (passed && isEditBox(child))
                return child;
            if (child == sender)
                passed = true;
        }
    }
    return nullptr;
}

} // namespace

GuiLayout::GuiLayout(const std::vector<MyGUI::Widget*>& roots) : roots(roots)
{
    for (MyGUI::Widget* root : roots)
        registerTabNavigation(root);
    // Unlike hide, this doesn't depend on the current visible flag, so the roots are hidden and
    // hidden runs at construction.
    hideWithoutCaller();
}

MyGUI::Widget* GuiLayout::findWidget(const std::string& name) const
{
    for (MyGUI::Widget* root : roots)
    {
        if (MyGUI::Widget* widget = root->findWidget(name))
            return widget;
    }
    throw std::runtime_error("MyGUI Widget named " + name + " not found!");
}

void GuiLayout::show()
{
    // Showing an already visible window does nothing, so shown runs once per opening.
    if (visible)
        return;
    visible = true;
    setRootsVisible(true);
    shown();
}

void GuiLayout::hide(bool restoreCaller)
{
    if (!visible)
        return;
    visible = false;
    setRootsVisible(false);
    // With keepCaller the caller stayed visible but disabled under this window, so it is
    // re-enabled; otherwise it is shown, whether or not showFrom had to hide it.
    if (restoreCaller && caller)
    {
        if (keepCaller)
            caller->enable();
        else
            caller->show();
    }
    hidden();
}

void GuiLayout::hideWithoutCaller()
{
    visible = false;
    setRootsVisible(false);
    hidden();
}

void GuiLayout::enable()
{
    enabled = true;
    setRootsEnabled(true);
    enabledSignal();
}

void GuiLayout::disable()
{
    enabled = false;
    setRootsEnabled(false);
}

void GuiLayout::showFrom(boost::shared_ptr<GuiLayout> newCaller, bool keep)
{
    caller = newCaller;
    keepCaller = keep;
    // A null caller opens the window with nothing to restore later. hideWithoutCaller is used so
    // the caller's own opener is not brought back when the caller hides.
    if (caller)
    {
        if (keepCaller)
            caller->disable();
        else if (caller->isVisible())
            caller->hideWithoutCaller();
    }
    show();
}

void GuiLayout::unload()
{
    // A second call does nothing, since the roots were already handed back.
    if (unloaded)
        return;
    MyGUI::LayoutManager::getInstance().unloadLayout(roots);
    // The widgets are gone: nothing may reach them through this window again.
    roots.clear();
    unloaded = true;
}

void GuiLayout::setRootsVisible(bool value)
{
    for (MyGUI::Widget* root : roots)
        root->setVisible(value);
}

void GuiLayout::setRootsEnabled(bool value)
{
    for (MyGUI::Widget* root : roots)
        root->setEnabled(value);
}

// Leaves get the Tab handler; of a widget's children only the edit boxes are
// visited, so edit boxes placed straight on a root widget take part.
void GuiLayout::registerTabNavigation(MyGUI::Widget* widget)
{
    if (widget->getChildCount() == 0)
    {
        // A free-function delegate holds no pointer to this layout.
        widget->eventKeyButtonPressed += MyGUI::newDelegate(&GuiLayout::onKeyPressed);
        return;
    }
    for (size_t i = 0; i < widget->getChildCount(); ++i)
    {
        MyGUI::Widget* child = widget->getChildAt(i);
        if (isEditBox(child))
            registerTabNavigation(child);
    }
}

void GuiLayout::onKeyPressed(MyGUI::Widget* sender, MyGUI::KeyCode key, MyGUI::Char /*text*/)
{
    if (key != MyGUI::KeyCode::Tab)
        return;
    MyGUI::InputManager& input = MyGUI::InputManager::getInstance();
    // Shift reverses the order, so Shift+Tab walks back through the siblings.
    bool backwards = input.isShiftPressed();
    MyGUI::Widget* parent = sender->getParent();
    // A root widget has no parent and so has no siblings to move to.
    if (!parent)
        return;
    if (MyGUI::Widget* target = nextEditBox(parent, sender, backwards))
        input.setKeyFocusWidget(target);
}

} // namespace gui
