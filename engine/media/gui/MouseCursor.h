#pragma once

#include <boost/shared_ptr.hpp>

#include "engine/core/algebra/Vector3d.h"
#include "engine/media/gui/SystemCursor.h"

namespace gui
{

// The GUI pointer's position inside the window, and when the system's own
// cursor shows: in menus only at the window's edge, in play never, held in the
// window so that mouse motion turns the view.
class MouseCursor
{
public:
    static boost::shared_ptr<MouseCursor> getInstance();
    virtual ~MouseCursor() = default;

    // The GUI pointer; showing it draws it where the pointer is and lets a
    // held system cursor go at once.
    void show();
    void hide();
    bool isVisible() const;

    void setArea(int width, int height);
    void setPosition(const algebra::Vector3d& position);
    void move(const algebra::Vector3d& motion);

    int getX() const { return x; }
    int getY() const { return y; }
    int getZ() const { return z; }

    // The platform's cursor; none until the GUI is started on a window.
    void setSystemCursor(boost::shared_ptr<SystemCursor> cursor) { systemCursor = cursor; }

private:
    MouseCursor() = default;
    void update();
    void showSystemCursor(bool visible);
    void holdSystemCursor(bool pointerVisible);

    int x = 0;
    int y = 0;
    int z = 0;
    int width = 1366;
    int height = 768;
    boost::shared_ptr<SystemCursor> systemCursor;
};

} // namespace gui
