#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>
#include <ois/OISInputManager.h>
#include <ois/OISJoyStick.h>
#include <ois/OISKeyboard.h>
#include <ois/OISMouse.h>

namespace input
{

class InputSystem;
class X11Input;

// The one owner of the keyboard, the mouse and the gamepads. X11 lets only one
// input manager read a window's mouse, so every input system shares these
// devices: each capture hands every event to every attached input system, and
// each input system then decides for itself whether it delivers it.
class InputDevices : public OIS::KeyListener, public OIS::MouseListener, public OIS::JoyStickListener
{
public:
    // The devices of the window named in the parameter list, created once and
    // shared while any input system holds them.
    static boost::shared_ptr<InputDevices> getShared(const OIS::ParamList& parameters);

    // Opens the window's keyboard and mouse, and the gamepads through the
    // input library.
    explicit InputDevices(const OIS::ParamList& parameters);
    // Devices made elsewhere (tests); they are not destroyed here.
    InputDevices(OIS::Keyboard* keyboard, OIS::Mouse* mouse, const std::vector<OIS::JoyStick*>& joysticks);
    ~InputDevices() override;
    InputDevices(const InputDevices&) = delete;
    InputDevices& operator=(const InputDevices&) = delete;

    OIS::Keyboard* getKeyboard() const { return keyboard; }
    OIS::Mouse* getMouse() const { return mouse; }
    const std::vector<OIS::JoyStick*>& getJoysticks() const { return joysticks; }

    void addSystem(InputSystem* system);
    void removeSystem(InputSystem* system);

    // The keyboard and the mouse, then the gamepads in order. On X11 the
    // keyboard's and the mouse's events come in the order they were made, and
    // the mouse's relative motion is the pointer's own: while the pointer is
    // held, the moves that bring it back to the window's centre are left out.
    // Devices made elsewhere are read mouse first.
    void capture();
    // The devices are read once a frame, by the first system attached: each
    // read starts the mouse's motion afresh, so a second read in the same
    // frame would clear it before the later systems' handlers look at it.
    bool readsFor(const InputSystem* system) const { return !systems.empty() && systems.front() == system; }
    void setMouseArea(int width, int height);
    // Holds the pointer of the shared devices' window at its centre while the
    // view turns with the mouse, or lets it go; nothing without them.
    static void holdSharedPointer(bool held);
    // Whether the shared devices' window has the keys, as the events they
    // have read so far tell, so that the pointer is held in step with the
    // motion read; nothing without them.
    static std::optional<bool> sharedWindowHasKeys();

    bool keyPressed(const OIS::KeyEvent& event) override;
    bool keyReleased(const OIS::KeyEvent& event) override;
    bool mouseMoved(const OIS::MouseEvent& event) override;
    bool mousePressed(const OIS::MouseEvent& event, OIS::MouseButtonID button) override;
    bool mouseReleased(const OIS::MouseEvent& event, OIS::MouseButtonID button) override;
    bool buttonPressed(const OIS::JoyStickEvent& event, int button) override;
    bool buttonReleased(const OIS::JoyStickEvent& event, int button) override;
    bool axisMoved(const OIS::JoyStickEvent& event, int axis) override;
    bool povMoved(const OIS::JoyStickEvent& event, int pov) override;

private:
    void listenToDevices();
    void destroyDevices();
    // Walks a copy, so that a system may detach while events are delivered;
    // one that has detached meanwhile is skipped.
    template <class Call>
    void forEachSystem(Call call);
    // A mouse reports a read's motion at its end, after the read's clicks, so
    // a click right after a move would land where the pointer was. Before a
    // click, the motion read so far is reported; the motion report at the
    // read's end then carries only what is left.
    void reportMotionSoFar(const OIS::MouseState& state);

    OIS::MouseState reported;

    OIS::InputManager* manager = nullptr;
    OIS::Keyboard* keyboard = nullptr;
    OIS::Mouse* mouse = nullptr;
    std::vector<OIS::JoyStick*> joysticks;
    std::vector<InputSystem*> systems;
    // The window's keyboard and mouse; none for devices made elsewhere.
    std::unique_ptr<X11Input> x11;

    static boost::weak_ptr<InputDevices> shared;
};

} // namespace input
