#include "engine/media/gui/MouseCursor.h"

#include <algorithm>

#include <MyGUI_InputManager.h>
#include <MyGUI_PointerManager.h>

namespace gui
{

namespace
{

const int WHEEL_LIMIT = 1000000;
// Showing and hiding can be counted by the system; never try forever.
const int MAX_SHOW_CALLS = 64;

} // namespace

boost::shared_ptr<MouseCursor> MouseCursor::getInstance()
{
    static boost::shared_ptr<MouseCursor> instance(new MouseCursor());
    return instance;
}

void MouseCursor::show()
{
    MyGUI::PointerManager::getInstance().setVisible(true);
    // The GUI draws the pointer where it last heard of it, and a hidden
    // pointer's moves are not told to it: it hears where the pointer is now.
    if (MyGUI::InputManager* input = MyGUI::InputManager::getInstancePtr())
        input->injectMouseMove(x, y, z);
    // A menu lets the pointer go at once: held on until the next motion, that
    // motion could be taken back to the window's centre.
    holdSystemCursor(true);
}

void MouseCursor::hide()
{
    MyGUI::PointerManager::getInstance().setVisible(false);
}

bool MouseCursor::isVisible() const
{
    MyGUI::PointerManager* pointers = MyGUI::PointerManager::getInstancePtr();
    return pointers && pointers->isVisible();
}

void MouseCursor::setArea(int areaWidth, int areaHeight)
{
    width = areaWidth;
    height = areaHeight;
    x = width / 2;
    y = height / 2;
    z = 0;
}

void MouseCursor::setPosition(const algebra::Vector3d& position)
{
    x = static_cast<int>(position.getX());
    y = static_cast<int>(position.getY());
    z = static_cast<int>(position.getZ());
    update();
}

void MouseCursor::move(const algebra::Vector3d& motion)
{
    x += static_cast<int>(motion.getX());
    y += static_cast<int>(motion.getY());
    z += static_cast<int>(motion.getZ());
    update();
}

void MouseCursor::update()
{
    bool pointerVisible = isVisible();
    // Decided before the clamp: a pointer resting on the edge keeps the system cursor shown.
    bool atEdge = x <= 0 || x >= width || y <= 0 || y >= height;
    showSystemCursor(pointerVisible && atEdge);
    holdSystemCursor(pointerVisible);
    x = std::clamp(x, 0, width);
    y = std::clamp(y, 0, height);
    z = std::clamp(z, -WHEEL_LIMIT, WHEEL_LIMIT);
}

void MouseCursor::showSystemCursor(bool visible)
{
    if (!systemCursor)
        return;
    bool showing = false;
    for (int calls = 0; calls < MAX_SHOW_CALLS && systemCursor->query(showing) && showing != visible; ++calls)
    {
        if (systemCursor->show(visible) < 0)
            break;
    }
}

void MouseCursor::holdSystemCursor(bool pointerVisible)
{
    if (!systemCursor)
        return;
    if (pointerVisible)
    {
        systemCursor->clip(nullptr);
        return;
    }
    SystemCursor::Rect rect;
    if (!systemCursor->getWindowRect(rect))
        return;
    rect.left = rect.right = (rect.left + rect.right) / 2;
    rect.top = rect.bottom = (rect.top + rect.bottom) / 2;
    systemCursor->clip(&rect);
}

} // namespace gui
