#include "engine/media/input/InputDevices.h"

#include <algorithm>
#include <string>

#include "engine/media/input/ButtonCodes.h"
#include "engine/media/input/InputSystem.h"
#include "engine/media/input/X11Pointer.h"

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

void InputDevices::holdSharedPointer(bool held)
{
    boost::shared_ptr<InputDevices> devices = shared.lock();
    if (devices && devices->pointer)
        devices->pointer->hold(held);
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
    OIS::ParamList::const_iterator window = parameters.find("WINDOW");
    if (window != parameters.end())
        pointer.reset(new X11Pointer(std::stoul(window->second)));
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
void InputDevices::forEachSystem(Call call)
{
    std::vector<InputSystem*> walked = systems;
    for (InputSystem* system : walked)
    {
        if (std::find(systems.begin(), systems.end(), system) != systems.end())
            call(*system);
    }
}

void InputDevices::listenToDevices()
{
    keyboard->setEventCallback(this);
    mouse->setEventCallback(this);
    for (OIS::JoyStick* joystick : joysticks)
        joystick->setEventCallback(this);
}

void InputDevices::addSystem(InputSystem* system)
{
    systems.push_back(system);
}

void InputDevices::removeSystem(InputSystem* system)
{
    systems.erase(std::remove(systems.begin(), systems.end(), system), systems.end());
}

void InputDevices::capture()
{
    mouse->capture();
    readPointer();
    keyboard->capture();
    for (OIS::JoyStick* joystick : joysticks)
        joystick->capture();
}

void InputDevices::readPointer()
{
    if (!pointer || !pointer->isOpen())
        return;
    const X11Pointer::Motion motion = pointer->read();
    // The state the input library keeps for its own mouse; the view reads it.
    OIS::MouseState& state = const_cast<OIS::MouseState&>(mouse->getMouseState());
    state.X.rel = motion.x;
    state.Y.rel = motion.y;
}

void InputDevices::setMouseArea(int width, int height)
{
    const OIS::MouseState& state = mouse->getMouseState();
    state.width = width;
    state.height = height;
    if (pointer)
        pointer->setArea(width, height);
}

bool InputDevices::keyPressed(const OIS::KeyEvent& event)
{
    forEachSystem([&](InputSystem& system) { system.keyPressed(event); });
    return true;
}

bool InputDevices::keyReleased(const OIS::KeyEvent& event)
{
    forEachSystem([&](InputSystem& system) { system.keyReleased(event); });
    return true;
}

bool InputDevices::mouseMoved(const OIS::MouseEvent& event)
{
    reportMotionSoFar(event.state);
    // The next read starts its motion afresh.
    reported.X.rel = reported.Y.rel = reported.Z.rel = 0;
    return true;
}

void InputDevices::reportMotionSoFar(const OIS::MouseState& state)
{
    OIS::MouseState rest = state;
    rest.X.rel -= reported.X.rel;
    rest.Y.rel -= reported.Y.rel;
    rest.Z.rel -= reported.Z.rel;
    const bool still = rest.X.rel == 0 && rest.Y.rel == 0 && rest.Z.rel == 0 && state.X.abs == reported.X.abs &&
                       state.Y.abs == reported.Y.abs && state.Z.abs == reported.Z.abs;
    reported = state;
    if (still)
        return;
    const OIS::MouseEvent event(mouse, rest);
    forEachSystem([&](InputSystem& system) { system.mouseMoved(event); });
}

bool InputDevices::mousePressed(const OIS::MouseEvent& event, OIS::MouseButtonID button)
{
    reportMotionSoFar(event.state);
    forEachSystem([&](InputSystem& system) { system.mousePressed(event, button); });
    return true;
}

bool InputDevices::mouseReleased(const OIS::MouseEvent& event, OIS::MouseButtonID button)
{
    reportMotionSoFar(event.state);
    forEachSystem([&](InputSystem& system) { system.mouseReleased(event, button); });
    return true;
}

bool InputDevices::buttonPressed(const OIS::JoyStickEvent& event, int button)
{
    forEachSystem([&](InputSystem& system) { system.buttonPressed(event, button); });
    return true;
}

bool InputDevices::buttonReleased(const OIS::JoyStickEvent& event, int button)
{
    forEachSystem([&](InputSystem& system) { system.buttonReleased(event, button); });
    return true;
}

bool InputDevices::axisMoved(const OIS::JoyStickEvent& /*event*/, int /*axis*/)
{
    return true; // sticks are polled
}

bool InputDevices::povMoved(const OIS::JoyStickEvent& event, int pov)
{
    forEachSystem([&](InputSystem& system) { system.povMoved(event, pov); });
    return true;
}

} // namespace input
