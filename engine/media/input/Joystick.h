#pragma once

#include <array>

#include "engine/core/algebra/Vector3d.h"

namespace OIS
{
class JoyStick;
}

namespace input
{

// The codes of up to two hat directions that went down and two that went up;
// 0 where there is none.
struct PovChange
{
    int pressed1 = 0;
    int pressed2 = 0;
    int released1 = 0;
    int released2 = 0;
};

// One gamepad: its place in the button numbering, its sticks and its hat.
class Joystick
{
public:
    Joystick(int baseCode, OIS::JoyStick* device);
    virtual ~Joystick() = default;

    int getBaseCode() const { return baseCode; }
    int getButtonCode(int button) const { return baseCode + button; }
    OIS::JoyStick* getDevice() const { return device; }

    void capture();

    algebra::Vector3d getPrimaryStick() const;
    algebra::Vector3d getSecondaryStick() const;
    algebra::Vector3d getPovVector() const;
    algebra::Vector3d getPointerMotion() const;

    int getPovCode(int direction) const;
    PovChange updatePov(int state);

private:
    int baseCode;
    OIS::JoyStick* device;
    int lastPovState = 0;
    int upCode;
    int downCode;
    int rightCode;
    int leftCode;
};

} // namespace input
