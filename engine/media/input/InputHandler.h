#pragma once

#include "engine/core/algebra/Vector3d.h"
#include "engine/core/utils/IntPointerMap.h"
#include "engine/media/input/Joystick.h"

namespace OIS
{
class Keyboard;
class Mouse;
} // namespace OIS

namespace input
{

// The base of every consumer of input. Every event operation does nothing by
// default, so a handler overrides only what it needs.
class InputHandler
{
public:
    InputHandler() = default;
    virtual ~InputHandler() = default;

    // Called once per frame; false ends the frame loop.
    virtual bool update(float dt);
    virtual void onPaused() {}
    virtual void onResumed() {}
    // x, y: the pointer's position or motion; z: the wheel.
    virtual void mouseMoved(const algebra::Vector3d& absolute, const algebra::Vector3d& relative);
    virtual void buttonPressed(int code, int device, unsigned char text);
    virtual void buttonReleased(int code, int device);

    bool isButtonDown(int code) const;

    void setKeyboard(OIS::Keyboard* device) { keyboard = device; }
    void setMouse(OIS::Mouse* device) { mouse = device; }
    void setJoysticks(const utils::IntPointerMap<Joystick>& devices) { joysticks = devices; }

protected:
    OIS::Keyboard* keyboard = nullptr;
    OIS::Mouse* mouse = nullptr;
    utils::IntPointerMap<Joystick> joysticks;
};

} // namespace input
