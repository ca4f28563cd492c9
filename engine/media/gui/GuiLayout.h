#pragma once

#include <string>
#include <vector>

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/signals2/signal.hpp>

#include <MyGUI_KeyCode.h>
#include <MyGUI_Types.h>
#include <MyGUI_WidgetDefines.h>

namespace gui
{

// One window: its root widgets, whether it is shown and usable, and the window
// that opened it, which it brings back when it closes.
class GuiLayout
{
public:
    // Starts hidden and enabled.
    explicit GuiLayout(const std::vector<MyGUI::Widget*>& roots);
    virtual ~GuiLayout() = default;
    GuiLayout(const GuiLayout&) = delete;
    GuiLayout& operator=(const GuiLayout&) = delete;

    // Throws when no root widget holds a widget of that name.
    MyGUI::Widget* findWidget(const std::string& name) const;

    void show();
    void hide(bool restoreCaller);
    void enable();
    void disable();
    // Opens this window from caller, which is disabled (keepCaller) or hidden.
    void showFrom(boost::shared_ptr<GuiLayout> caller, bool keepCaller);
    bool isVisible() const { return visible; }
    bool isEnabled() const { return enabled; }

    boost::shared_ptr<GuiLayout> getCaller() const { return caller; }
    void setCaller(boost::shared_ptr<GuiLayout> layout) { caller = layout; }

    // The connection lets a listener that dies before the window let go.
    boost::signals2::connection connectShown(const boost::function<void()>& slot) { return shown.connect(slot); }
    void connectHidden(const boost::function<void()>& slot) { hidden.connect(slot); }
    void connectEnabled(const boost::function<void()>& slot) { enabledSignal.connect(slot); }

    // Destroys the widgets; only the first call does anything.
    void unload();

private:
    static void registerTabNavigation(MyGUI::Widget* widget);
    static void onKeyPressed(MyGUI::Widget* sender, MyGUI::KeyCode key, MyGUI::Char text);

    void setRootsVisible(bool value);
    void setRootsEnabled(bool value);
    void hideWithoutCaller();

    std::vector<MyGUI::Widget*> roots;
    boost::signals2::signal<void()> shown;
    boost::signals2::signal<void()> hidden;
    boost::signals2::signal<void()> enabledSignal;
    boost::shared_ptr<GuiLayout> caller;
    bool visible = true;
    bool enabled = true;
    bool keepCaller = false;
    bool unloaded = false;
};

} // namespace gui
