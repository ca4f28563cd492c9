#pragma once

#include <boost/shared_ptr.hpp>
#include <ois/OISJoyStick.h>
#include <ois/OISKeyboard.h>
#include <ois/OISMouse.h>
#include <ois/OISPrereqs.h>

#include "engine/core/utils/IntPointerMap.h"
#include "engine/core/utils/PointerList.h"
#include "engine/media/input/InputHandler.h"
#include "engine/media/input/Joystick.h"

namespace input
{

class ButtonTranslator;
class InputDevices;

// A named group of input handlers. It turns the devices' events into the one
// button numbering and hands them to its handlers unless it is paused.
class InputSystem : public OIS::KeyListener, public OIS::MouseListener, public OIS::JoyStickListener
{
public:
    // Parameters as the input library takes them (the window among them) and
    // the window's size.
    InputSystem(const OIS::ParamList& parameters, int width, int height);
    InputSystem(boost::shared_ptr<InputDevices> devices, int width, int height);
    ~InputSystem() override;
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    bool update(float dt);
    void pause();
    void resume();
    bool isPaused() const { return paused; }

    void addInputHandler(boost::shared_ptr<InputHandler> handler);
    void removeInputHandler(boost::shared_ptr<InputHandler> handler);
    boost::shared_ptr<ButtonTranslator> createButtonTranslator() const;
    void setMouseArea(int width, int height);

    bool keyPressed(const OIS::KeyEvent& event) override;
    bool keyReleased(const OIS::KeyEvent& event) override;
    bool mouseMoved(const OIS::MouseEvent& event) override;
    bool mousePressed(const OIS::MouseEvent& event, OIS::MouseButtonID button) override;
    bool mouseReleased(const OIS::MouseEvent& event, OIS::MouseButtonID button) override;
    bool buttonPressed(const OIS::JoyStickEvent& event, int button) override;
    bool buttonReleased(const OIS::JoyStickEvent& event, int button) override;
    bool axisMoved(const OIS::JoyStickEvent& event, int axis) override;
    bool sliderMoved(const OIS::JoyStickEvent& event, int slider) override;
    bool vector3Moved(const OIS::JoyStickEvent& event, int index) override;
    bool povMoved(const OIS::JoyStickEvent& event, int pov) override;

private:
    void attach(int width, int height);
    boost::shared_ptr<Joystick> findJoystick(const OIS::Object* device) const;
    void pressed(int code, int device, unsigned char text);
    void released(int code, int device);

    utils::PointerList<InputHandler> handlers;
    boost::shared_ptr<InputDevices> devices;
    utils::IntPointerMap<Joystick> joysticks;
    bool paused = false;
};

// The character a key produces, cut to 8 bits; number-pad digits always give
// their digit.
unsigned char translateText(const OIS::KeyEvent& event);

} // namespace input
