#pragma once

#include <cstddef>

#include <MyGUI_ScrollBar.h>

namespace gui
{

// Answers moves of one scroll bar.
class SliderHandler
{
public:
    explicit SliderHandler(MyGUI::ScrollBar* slider);
    virtual ~SliderHandler() = default;
    SliderHandler(const SliderHandler&) = delete;
    SliderHandler& operator=(const SliderHandler&) = delete;

    virtual void onPositionChanged(size_t position) = 0;

    // Moves the slider without calling onPositionChanged.
    void setPosition(size_t position);

protected:
    MyGUI::ScrollBar* slider;

private:
    void onScroll(MyGUI::ScrollBar* sender, size_t position);
};

} // namespace gui
