/*
 * Hooks a handler to one scroll bar's position and destruction events. The destructor unhooks both
 * only while the scroll bar still lives, and setPosition does nothing once it is gone.
 */
#include "engine/media/gui/SliderHandler.h"

namespace gui
{

// As for a button's handler: no delegate of a handler outlives it.
SliderHandler::SliderHandler(MyGUI::ScrollBar* slider) : slider(slider)
{
    slider->eventScrollChangePosition += MyGUI::newDelegate(this, &SliderHandler::onScroll);
    slider->eventWidgetDestroyed += MyGUI::newDelegate(this, &SliderHandler::onSliderDestroyed);
}

SliderHandler::~SliderHandler()
{
    if (!slider)
        return;
    slider->eventScrollChangePosition -= MyGUI::newDelegate(this, &SliderHandler::onScroll);
    slider->eventWidgetDestroyed -= MyGUI::newDelegate(this, &SliderHandler::onSliderDestroyed);
}

void SliderHandler::setPosition(size_t position)
{
    if (slider)
        slider->setScrollPosition(position);
}

void SliderHandler::onScroll(MyGUI::ScrollBar* /*sender*/, size_t position)
{
    onPositionChanged(position);
}

void SliderHandler::onSliderDestroyed(MyGUI::Widget* /*sender*/)
{
    // From here on, setPosition and the destructor see null and leave the scroll bar alone.
    slider = nullptr;
}

} // namespace gui
