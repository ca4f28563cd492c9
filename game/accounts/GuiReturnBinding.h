#pragma once

#include <boost/shared_ptr.hpp>

#include "game/session/TolvekSave.h"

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

// The binding the settings file keeps, read at every press so a rebinding
// takes effect at once.
class SavedGuiReturnBinding : public GuiReturnBinding
{
public:
    explicit SavedGuiReturnBinding(boost::shared_ptr<const TolvekSave> settings) : settings(settings) {}

    int guiReturnButton() const override { return settings->controls->guiReturn; }

private:
    boost::shared_ptr<const TolvekSave> settings;
};

// The default binding, Escape, for windows built without a settings file.
class DefaultGuiReturnBinding : public GuiReturnBinding
{
public:
    static constexpr int ESCAPE = 1;

    int guiReturnButton() const override { return ESCAPE; }
};

} // namespace tolvek
