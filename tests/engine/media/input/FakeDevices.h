/*
 * Fake keyboard, mouse and joystick devices for the input library. Test methods such as press,
 * release, move and moveHat only queue a closure in QueuedEvents. Each capture() then runs the
 * queued closures in order, changing the device state and calling the listener if one is set, much
 * like buffered devices. setButtons, setAxis and setHat change the state at once and send no
 * event, for code that polls the state instead.
 */
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <ois/OISJoyStick.h>
#include <ois/OISKeyboard.h>
#include <ois/OISMouse.h>

// Devices that report what a test queues, at the next capture, the way the
// input library's buffered devices do.
namespace fakes
{

// Events a test queues on a fake device; capturing the device delivers them.
class QueuedEvents
{
public:
    void add(std::function<void()> event) { events.push_back(std::move(event)); }
    // Events queued while delivering wait for the next capture.
    void deliver()
    {
        // Swapping moves the due events out, so the loop never walks a vector that a closure might
        // be adding to.
        std::vector<std::function<void()>> due;
        due.swap(events);
        for (auto& event : due)
            event();
    }

private:
    std::vector<std::function<void()>> events;
};

class FakeKeyboard : public OIS::Keyboard
{
public:
    FakeKeyboard() : OIS::Keyboard("fake", true, 0, nullptr) {}

    void press(OIS::KeyCode key, unsigned int text)
    {
        // The key counts as down only once capture delivers the press, so isKeyDown is false
        // between press() and capture().
        queued.add([=] {
            down.insert(key);
            if (mListener)
                mListener->keyPressed(OIS::KeyEvent(this, key, text));
        });
    }
    void release(OIS::KeyCode key)
    {
        queued.add([=] {
            down.erase(key);
            if (mListener)
                mListener->keyReleased(OIS::KeyEvent(this, key, 0));
        });
    }

    void setBuffered(bool) override {}
    void capture() override
    {
        queued.deliver();
        // Counts the captures, so a test can check how often the device was read.
        ++captures;
    }
    OIS::Interface* queryInterface(OIS::Interface::IType) override { return nullptr; }
    void _initialize() override {}
    bool isKeyDown(OIS::KeyCode key) const override { return down.count(key) > 0; }
    const std::string& getAsString(OIS::KeyCode key) override
    {
        // The text is kept in a member, so the reference it returns stays valid until the next
        // call.
        name = "Key" + std::to_string(key);
        return name;
    }
    void copyKeyStates(char keys[256]) const override
    {
        // Fills all 256 entries: 1 for a key that a delivered press left down, 0 for every other
        // key.
        for (int i = 0; i < 256; ++i)
            keys[i] = down.count(static_cast<OIS::KeyCode>(i)) ? 1 : 0;
    }

    int captures = 0;

private:
    QueuedEvents queued;
    std::set<OIS::KeyCode> down;
    std::string name;
};

class FakeMouse : public OIS::Mouse
{
public:
    FakeMouse() : OIS::Mouse("fake", true, 1, nullptr) {}

    void move(int x, int y, int z, int dx, int dy, int dz)
    {
        queued.add([=] {
            mState.X.abs = x;
            mState.Y.abs = y;
            mState.Z.abs = z;
            mState.X.rel = dx;
            mState.Y.rel = dy;
            mState.Z.rel = dz;
            if (mListener)
                mListener->mouseMoved(OIS::MouseEvent(this, mState));
        });
    }
    void press(int button)
    {
        queued.add([=] {
            // Each button is one bit in the mask: pressing button 2 sets bit 4.
            mState.buttons |= 1 << button;
            if (mListener)
                mListener->mousePressed(OIS::MouseEvent(this, mState), static_cast<OIS::MouseButtonID>(button));
        });
    }
    void release(int button)
    {
        queued.add([=] {
            mState.buttons &= ~(1 << button);
            if (mListener)
                mListener->mouseReleased(OIS::MouseEvent(this, mState), static_cast<OIS::MouseButtonID>(button));
        });
    }
    // Sets the whole mask at once and sends no event.
    void setButtons(int mask) { mState.buttons = mask; }

    void setBuffered(bool) override {}
    // Each read starts the motion afresh, as the input library's does.
    void capture() override
    {
        // Relative motion is cleared before delivery, so a queued move's dx, dy and dz last for
        // this capture only.
        mState.X.rel = 0;
        mState.Y.rel = 0;
        mState.Z.rel = 0;
        queued.deliver();
    }
    OIS::Interface* queryInterface(OIS::Interface::IType) override { return nullptr; }
    void _initialize() override {}

private:
    QueuedEvents queued;
};

class FakeJoystick : public OIS::JoyStick
{
public:
    FakeJoystick(int buttons = 16, int axes = 4) : OIS::JoyStick("fake", true, 2, nullptr)
    {
        // Buttons start unpressed; the joystick also reports two hats.
        mState.mButtons.resize(buttons, false);
        mState.mAxes.resize(axes);
        mPOVs = 2;
    }

    void press(int button)
    {
        queued.add([=] {
            // A button number outside the state is still passed to the listener but is not stored.
            if (button < static_cast<int>(mState.mButtons.size()))
                mState.mButtons[button] = true;
            if (mListener)
                mListener->buttonPressed(OIS::JoyStickEvent(this, mState), button);
        });
    }
    void release(int button)
    {
        queued.add([=] {
            if (button < static_cast<int>(mState.mButtons.size()))
                mState.mButtons[button] = false;
            if (mListener)
                mListener->buttonReleased(OIS::JoyStickEvent(this, mState), button);
        });
    }
    void moveHat(int hat, int direction)
    {
        queued.add([=] {
            mState.mPOV[hat].direction = direction;
            if (mListener)
                mListener->povMoved(OIS::JoyStickEvent(this, mState), hat);
        });
    }
    // Changes the state at once and sends no event, so only code that reads the state on update
    // sees it.
    void setAxis(int axis, int value) { mState.mAxes[axis].abs = value; }
    void setHat(int hat, int direction) { mState.mPOV[hat].direction = direction; }

    void setBuffered(bool) override {}
    void capture() override
    {
        queued.deliver();
    }
    OIS::Interface* queryInterface(OIS::Interface::IType) override { return nullptr; }
    void _initialize() override {}

private:
    QueuedEvents queued;
};

} // namespace fakes
