#include "engine/media/input/InputDevices.h"

#include <algorithm>

#include "engine/media/input/ButtonCodes.h"

namespace input
{

boost::weak_ptr<InputDevices> InputDevices::shared;

boost::shared_ptr<InputDevices> InputDevices::getShared(const OIS::ParamList& parameters)
{
    boost::shared_ptr<InputDevices> devices = shared.lock();
    if (!devices)
    {
        devices.reset(new InputDevices(parameters));
        shared = devices;
    }
    return devices;
}

InputDevices::InputDevices(const OIS::ParamList& parameters)
{
    OIS::ParamList withX11 = parameters;
    // Leave the pointer and keyboard to the desktop: the mouse cursor decides
    // when the pointer is hidden or held.
    for (const char* name : {"x11_mouse_grab", "x11_keyboard_grab", "x11_mouse_hide"})
    {
        withX11.erase(name);
        withX11.insert(std::make_pair(name, "false"));
    }
    manager = OIS::InputManager::createInputSystem(withX11);
    try
    {
        keyboard = static_cast<OIS::Keyboard*>(manager->createInputObject(OIS::OISKeyboard, true));
        mouse = static_cast<OIS::Mouse*>(manager->createInputObject(OIS::OISMouse, true));
        int pads = std::min(manager->getNumberOfDevices(OIS::OISJoyStick), MAX_GAMEPADS);
        for (int i = 0; i < pads; ++i)
            joysticks.push_back(static_cast<OIS::JoyStick*>(manager->createInputObject(OIS::OISJoyStick, true)));
    }
    catch (...)
    {
        destroyDevices();
        throw;
    }
    listenToDevices();
}

InputDevices::InputDevices(OIS::Keyboard* keyboard, OIS::Mouse* mouse, const std::vector<OIS::JoyStick*>& joysticks)
    : keyboard(keyboard), mouse(mouse), joysticks(joysticks)
{
    listenToDevices();
}

InputDevices::~InputDevices()
{
    destroyDevices();
}

void InputDevices::destroyDevices()
{
    if (!manager)
        return;
    for (OIS::JoyStick* joystick : joysticks)
        manager->destroyInputObject(joystick);
    if (mouse)
        manager->destroyInputObject(mouse);
    if (keyboard)
        manager->destroyInputObject(keyboard);
    OIS::InputManager::destroyInputSystem(manager);
    manager = nullptr;
    keyboard = nullptr;
    mouse = nullptr;
    joysticks.clear();
}

template <class Call>
void InputDevices::forEachListener(Call call)
{
    std::vector<Listener> walked = listeners;
    for (const Listener& listener : walked)
    {
        auto attached = std::find_if(listeners.begin(), listeners.end(),
                                     [&listener](const Listener& other) { return other.keys == listener.keys; });
        if (attached != listeners.end())
            call(listener);
    }
}

void InputDevices::listenToDevices()
{
    keyboard->setEventCallback(this);
    mouse->setEventCallback(this);
    for (OIS::JoyStick* joystick : joysticks)
        joystick->setEventCallback(this);
}

void InputDevices::addListener(OIS::KeyListener* keys, OIS::MouseListener* mice, OIS::JoyStickListener* pads)
{
    listeners.push_back(Listener{keys, mice, pads});
}

void InputDevices::removeListener(OIS::KeyListener* keys)
{
    listeners.erase(std::remove_if(listeners.begin(), listeners.end(),
                                   [keys](const Listener& listener) { return listener.keys == keys; }),
                    listeners.end());
}

void InputDevices::capture()
{
    mouse->capture();
    keyboard->capture();
    for (OIS::JoyStick* joystick : joysticks)
        joystick->capture();
}

void InputDevices::setMouseArea(int width, int height)
{
    const OIS::MouseState& state = mouse->getMouseState();
    state.width = width;
    state.height = height;
}

bool InputDevices::keyPressed(const OIS::KeyEvent& event)
{
    forEachListener([&](const Listener& listener) { listener.keys->keyPressed(event); });
    return true;
}

bool InputDevices::keyReleased(const OIS::KeyEvent& event)
{
    forEachListener([&](const Listener& listener) { listener.keys->keyReleased(event); });
    return true;
}

bool InputDevices::mouseMoved(const OIS::MouseEvent& event)
{
    forEachListener([&](const Listener& listener) { listener.mice->mouseMoved(event); });
    return true;
}

bool InputDevices::mousePressed(const OIS::MouseEvent& event, OIS::MouseButtonID button)
{
    forEachListener([&](const Listener& listener) { listener.mice->mousePressed(event, button); });
    return true;
}

bool InputDevices::mouseReleased(const OIS::MouseEvent& event, OIS::MouseButtonID button)
{
    forEachListener([&](const Listener& listener) { listener.mice->mouseReleased(event, button); });
    return true;
}

bool InputDevices::buttonPressed(const OIS::JoyStickEvent& event, int button)
{
    forEachListener([&](const Listener& listener) { listener.pads->buttonPressed(event, button); });
    return true;
}

bool InputDevices::buttonReleased(const OIS::JoyStickEvent& event, int button)
{
    forEachListener([&](const Listener& listener) { listener.pads->buttonReleased(event, button); });
    return true;
}

bool InputDevices::axisMoved(const OIS::JoyStickEvent& /*event*/, int /*axis*/)
{
    return true; // sticks are polled
}

bool InputDevices::povMoved(const OIS::JoyStickEvent& event, int pov)
{
    forEachListener([&](const Listener& listener) { listener.pads->povMoved(event, pov); });
    return true;
}

} // namespace input
