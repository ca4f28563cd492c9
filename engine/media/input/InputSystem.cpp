/*
 * Joins the shared input devices to one group of handlers. Construction takes the devices, gives
 * each gamepad a Joystick keyed by its base code and registers the system so the devices hand it
 * events; destruction unregisters it. Each update lets the system that readsFor names read the
 * devices, then runs the handlers' updates in order. Device events become codes in one numbering
 * (key codes, MOUSE_BASE_CODE plus the button, a pad's base code plus the button or hat offset)
 * and reach every handler through pressed and released unless the system is paused.
 */
#include "engine/media/input/InputSystem.h"

#include "engine/media/input/ButtonCodes.h"
#include "engine/media/input/ButtonTranslator.h"
#include "engine/media/input/InputDevices.h"

namespace input
{

// Keypad keys give their digit even when X reports them as Home, Up and the like with Num Lock
// off, since X11Keyboard maps those symbols to the same numpad codes; for other keys, text 0x20AC
// would arrive as 0xAC.
unsigned char translateText(const OIS::KeyEvent& event)
{
    switch (event.key)
    {
    case OIS::KC_NUMPAD7:
        return '7';
    case OIS::KC_NUMPAD8:
        return '8';
    case OIS::KC_NUMPAD9:
        return '9';
    case OIS::KC_NUMPAD4:
        return '4';
    case OIS::KC_NUMPAD5:
        return '5';
    case OIS::KC_NUMPAD6:
        return '6';
    case OIS::KC_NUMPAD1:
        return '1';
    case OIS::KC_NUMPAD2:
        return '2';
    case OIS::KC_NUMPAD3:
        return '3';
    case OIS::KC_NUMPAD0:
        return '0';
    default:
        return static_cast<unsigned char>(event.text & 0xFF);
    }
}

InputSystem::InputSystem(const OIS::ParamList& parameters, int width, int height)
    : devices(InputDevices::getShared(parameters))
{
    attach(width, height);
}

InputSystem::InputSystem(boost::shared_ptr<InputDevices> devices, int width, int height) : devices(devices)
{
    attach(width, height);
}

InputSystem::~InputSystem()
{
    devices->removeSystem(this);
}

// Each new system resets the shared mouse area to its own size. Pads get indexes 0, 1, … in the
// devices' order, matching the count check in InputHandler::isButtonDown. The system registers
// last, so its gamepad map is complete before any event reaches it.
void InputSystem::attach(int width, int height)
{
    devices->setMouseArea(width, height);
    int gamepad = 0;
    for (OIS::JoyStick* device : devices->getJoysticks())
    {
        int base = gamepadBaseCode(gamepad++);
        joysticks[base] = boost::shared_ptr<Joystick>(new Joystick(base, device));
    }
    devices->addSystem(this);
}

bool InputSystem::update(float dt)
{
    // The shared devices hand each event to every system once; the first
    // system's read serves the frame, and the mouse's motion stays for all.
    if (devices->readsFor(this))
        devices->capture();
    // The devices are still read while paused, so the other systems sharing them keep getting
    // events; only this system's handlers are skipped.
    if (paused)
        return true;
    for (const boost::shared_ptr<InputHandler>& handler : handlers)
    {
        // The first handler that returns false stops the rest and ends the frame loop.
        if (!handler->update(dt))
            return false;
    }
    return true;
}

void InputSystem::pause()
{
    paused = true;
    for (const boost::shared_ptr<InputHandler>& handler : handlers)
        handler->onPaused();
}

void InputSystem::resume()
{
    paused = false;
    for (const boost::shared_ptr<InputHandler>& handler : handlers)
        handler->onResumed();
}

// A handler added later still gets the devices and gamepad map, so it can poll isButtonDown at
// once.
void InputSystem::addInputHandler(boost::shared_ptr<InputHandler> handler)
{
    handler->setKeyboard(devices->getKeyboard());
    handler->setMouse(devices->getMouse());
    handler->setJoysticks(joysticks);
    handlers.add(handler);
}

void InputSystem::removeInputHandler(boost::shared_ptr<InputHandler> handler)
{
    handlers.remove(handler);
}

boost::shared_ptr<ButtonTranslator> InputSystem::createButtonTranslator() const
{
    return boost::shared_ptr<ButtonTranslator>(new ButtonTranslator(devices->getKeyboard()));
}

void InputSystem::setMouseArea(int width, int height)
{
    devices->setMouseArea(width, height);
}

void InputSystem::pressed(int code, int device, unsigned char text)
{
    for (const boost::shared_ptr<InputHandler>& handler : handlers)
        handler->buttonPressed(code, device, text);
}

void InputSystem::released(int code, int device)
{
    for (const boost::shared_ptr<InputHandler>& handler : handlers)
        handler->buttonReleased(code, device);
}

bool InputSystem::keyPressed(const OIS::KeyEvent& event)
{
    if (!paused)
        pressed(event.key, KEYBOARD_DEVICE, translateText(event));
    return true;
}

bool InputSystem::keyReleased(const OIS::KeyEvent& event)
{
    if (!paused)
        released(event.key, KEYBOARD_DEVICE);
    return true;
}

bool InputSystem::mouseMoved(const OIS::MouseEvent& event)
{
    if (paused)
        return true;
    const OIS::MouseState& state = event.state;
    // x and y carry the pointer, z the wheel, all as floats; the relative part is what the read
    // moved.
    algebra::Vector3d absolute(static_cast<float>(state.X.abs), static_cast<float>(state.Y.abs),
                               static_cast<float>(state.Z.abs));
    algebra::Vector3d relative(static_cast<float>(state.X.rel), static_cast<float>(state.Y.rel),
                               static_cast<float>(state.Z.rel));
    for (const boost::shared_ptr<InputHandler>& handler : handlers)
        handler->mouseMoved(absolute, relative);
    return true;
}

bool InputSystem::mousePressed(const OIS::MouseEvent& /*event*/, OIS::MouseButtonID button)
{
    // The device argument is MOUSE_BASE_CODE itself; button 1 is coded MOUSE_BASE_CODE + 1.
    if (!paused)
        pressed(MOUSE_BASE_CODE + button, MOUSE_BASE_CODE, BLANK_TEXT);
    return true;
}

bool InputSystem::mouseReleased(const OIS::MouseEvent& /*event*/, OIS::MouseButtonID button)
{
    if (!paused)
        released(MOUSE_BASE_CODE + button, MOUSE_BASE_CODE);
    return true;
}

boost::shared_ptr<Joystick> InputSystem::findJoystick(const OIS::Object* device) const
{
    // Searches by the device's address; an event from a device with no Joystick here gets an empty
    // pointer and is dropped.
    for (const auto& entry : joysticks)
    {
        if (entry.second->getDevice() == device)
            return entry.second;
    }
    return boost::shared_ptr<Joystick>();
}

bool InputSystem::buttonPressed(const OIS::JoyStickEvent& event, int button)
{
    if (paused)
        return true;
    if (boost::shared_ptr<Joystick> joystick = findJoystick(event.device))
        pressed(joystick->getButtonCode(button), joystick->getBaseCode(), BLANK_TEXT);
    return true;
}

bool InputSystem::buttonReleased(const OIS::JoyStickEvent& event, int button)
{
    if (paused)
        return true;
    if (boost::shared_ptr<Joystick> joystick = findJoystick(event.device))
        released(joystick->getButtonCode(button), joystick->getBaseCode());
    return true;
}

bool InputSystem::axisMoved(const OIS::JoyStickEvent& /*event*/, int /*axis*/)
{
    return true; // sticks are polled
}

bool InputSystem::sliderMoved(const OIS::JoyStickEvent& /*event*/, int /*slider*/)
{
    return true;
}

bool InputSystem::vector3Moved(const OIS::JoyStickEvent& /*event*/, int /*index*/)
{
    return true;
}

bool InputSystem::povMoved(const OIS::JoyStickEvent& event, int pov)
{
    if (paused)
        return true;
    boost::shared_ptr<Joystick> joystick = findJoystick(event.device);
    if (!joystick)
        return true;
    // Every hat shares the one stored hat state.
    PovChange change = joystick->updatePov(event.state.mPOV[pov].direction);
    int base = joystick->getBaseCode();
    for (int code : {change.pressed1, change.pressed2})
    {
        if (code != 0)
            pressed(code, base, BLANK_TEXT);
    }
    for (int code : {change.released1, change.released2})
    {
        if (code != 0)
            released(code, base);
    }
    return true;
}

} // namespace input
