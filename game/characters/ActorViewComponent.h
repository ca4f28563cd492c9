#pragma once

#include <boost/shared_ptr.hpp>

#include "engine/core/entities/Component.h"

namespace tolvek
{

class PovComponent;
class StatueStateComponent;

// The screen effects of the Statue's modes and its figure, on one copy.
class StatueViews
{
public:
    static constexpr const char TRAPPER_VIEW[] = "TrapperView";
    static constexpr const char SEEKER_VIEW[] = "SeekerView";
    static constexpr const char DESTROYER_VIEW[] = "DestroyerView";

    virtual ~StatueViews() = default;
    // mode 0 trapper, 1 seeker, 2 destroyer.
    virtual void setModeView(int mode, bool enabled) = 0;
    virtual void showFigure(bool shown) = 0;
    // Takes the three views out of the chain; they cannot come back.
    virtual void removeViews() = 0;
};

// What is shown of the Statue: to its own player the mode's view and
// objective, to everybody else the figure, only while it destroys.
class ActorViewComponent : public entities::Component
{
public:
    static constexpr const char TRAPPER_TEXT[] = "Arm traps to generate statue clones and gather energy";
    static constexpr const char SEEKER_TEXT[] = "Seek humans to kill";
    static constexpr const char DESTROYER_TEXT[] = "Kill them all!";

    // Adds the three views to the chain, disabled. Uninitialised, the
    // component takes them out again.
    explicit ActorViewComponent(boost::shared_ptr<StatueViews> views);

    void initialise() override;
    void uninitialise() override;
    void handleMessage(boost::shared_ptr<entities::Message> message) override;

private:
    void refreshView();
    void showModeView();

    boost::shared_ptr<PovComponent> pov;
    boost::shared_ptr<StatueStateComponent> state;
    boost::shared_ptr<StatueViews> views;
};

} // namespace tolvek
