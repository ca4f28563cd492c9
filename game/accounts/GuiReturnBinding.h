#pragma once

namespace tolvek
{

// The one key binding the account windows read: the button that closes a
// window like Escape does, looked up at every press.
class GuiReturnBinding
{
public:
    virtual ~GuiReturnBinding() = default;
    virtual int guiReturnButton() const = 0;
};

// Until the settings file keeps the bindings: the default one, Escape.
class DefaultGuiReturnBinding : public GuiReturnBinding
{
public:
    static constexpr int ESCAPE = 1;

    int guiReturnButton() const override { return ESCAPE; }
};

} // namespace tolvek
