#pragma once

#include <string>

namespace OIS
{
class Keyboard;
}

namespace input
{

// Names a button code for the key-binding windows and on-screen hints.
class ButtonTranslator
{
public:
    explicit ButtonTranslator(OIS::Keyboard* keyboard) : keyboard(keyboard) {}
    virtual ~ButtonTranslator() = default;

    std::string getButtonName(int code) const;

private:
    OIS::Keyboard* keyboard;
};

} // namespace input
