#pragma once

#include <cstddef>

#include <MyGUI_ScrollBar.h>

namespace gui
{

// Answers moves of one scroll bar, while both live: the handler takes its
// delegates back when it goes, and forgets a scroll bar that goes first.
class SliderHandler
{
public:
    explicit SliderHandler(MyGUI::ScrollBar* slider);
    virtual ~SliderHandler();
    SliderHandler(const SliderHandler&) = delete;
    SliderHandler& operator=(const SliderHandler&) = delete;

    virtual void onPositionChanged(size_t position) = 0;

    // Moves the slider without calling onPositionChanged.
    void setPosition(size_t position);

protected:
    // Empty once the scroll bar is gone.
    MyGUI::ScrollBar* slider;

private:
    void onScroll(MyGUI::ScrollBar* sender, size_t position);
    void onSliderDestroyed(MyGUI::Widget* sender);
};

} // namespace gui
