/*
 * Owns the keyboard, mouse and gamepads, registers itself as their event listener and passes each
 * event on to every registered InputSystem. Keyboard and mouse come from X11Input when the
 * parameters name a window, and gamepads come from the input library. One instance is shared
 * through a weak pointer: it lives while some owner holds it, and the static helpers let the X11
 * cursor reach it. Motion before a mouse press is passed on ahead of the press.
 */
#include "engine/media/input/InputDevices.h"

#include <algorithm>
#include <string>

#include "engine/media/input/ButtonCodes.h"
#include "engine/media/input/InputSystem.h"
#include "engine/media/input/X11Input.h"

namespace input
{

boost::weak_ptr<InputDevices> InputDevices::shared;

boost::shared_ptr<InputDevices> InputDevices::getShared(const OIS::ParamList& parameters)
{
    // A live instance is returned as it is, whatever parameters this call brings; once every owner
    // has let go, the next call opens the devices anew.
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
    // Nothing happens when there is no instance or no X11 input.
    if (devices && devices->x11)
        devices->x11->hold(held);
}

std::optional<bool> InputDevices::sharedWindowHasKeys()
{
    boost::shared_ptr<InputDevices> devices = shared.lock();
    if (!devices || !devices->x11)
        return std::nullopt;
    return devices->x11->hasKeys();
}

InputDevices::InputDevices(const OIS::ParamList& parameters)
{
    // The keyboard and the mouse are read together on the window's own
    // connection; the input library brings the gamepads.
    OIS::ParamList::const_iterator window = parameters.find("WINDOW");
    if (window != parameters.end())
    {
        // The window id arrives as a decimal string, and std::stoul throws on one that is not a
        // number.
        x11.reset(new X11Input(std::stoul(window->second)));
        keyboard = x11->getKeyboard();
        mouse = x11->getMouse();
    }
    OIS::ParamList forGamepads = parameters;
    manager = OIS::InputManager::createInputSystem(forGamepads);
    try
    {
        // Pads past four are left unopened, as button codes have ranges for four only.
        int pads = std::min(manager->getNumberOfDevices(OIS::OISJoyStick), MAX_GAMEPADS);
        for (int i = 0; i < pads; ++i)
            joysticks.push_back(static_cast<OIS::JoyStick*>(manager->createInputObject(OIS::OISJoyStick, true)));
    }
    catch (...)
    {
        // A throwing constructor runs no destructor, so the pads already made and the manager are
        // freed here before the error goes on.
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
    OIS::InputManager::destroyInputSystem(manager);
    manager = nullptr;
    joysticks.clear();
}

template <class Call>
void InputDevices::forEachSystem(Call call)
{
    // Walks a copy, so a system may add or remove systems from within its own call: one removed
    // meanwhile is skipped, and one added waits for the next event.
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
    // Every entry for the system goes, so one added twice is removed at once.
    systems.erase(std::remove(systems.begin(), systems.end(), system), systems.end());
}

void InputDevices::capture()
{
    // One X11 read covers both keyboard and mouse; without it each is polled on its own. Gamepads
    // are polled either way.
    if (x11)
        x11->read();
    else
    {
        mouse->capture();
        keyboard->capture();
    }
    for (OIS::JoyStick* joystick : joysticks)
        joystick->capture();
}

void InputDevices::setMouseArea(int width, int height)
{
    // The X11 mouse's state also tells a held pointer where the centre is.
    const OIS::MouseState& state = mouse->getMouseState();
    // Width and height are mutable in the input library's mouse state, so they can be set through
    // the const reference.
    state.width = width;
    state.height = height;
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
    // If a press already reported 3 of this read's X.rel of 5, the systems now get 2, and the
    // reset afterwards makes the next read start from zero.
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
    // Nothing new since the last report means no motion event is sent.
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
    // Motion up to the press goes first, so the systems see the pointer where it is clicked.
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
