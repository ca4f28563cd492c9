#include "engine/media/gui/SliderHandler.h"

namespace gui
{

SliderHandler::SliderHandler(MyGUI::ScrollBar* slider) : slider(slider)
{
    slider->eventScrollChangePosition += MyGUI::newDelegate(this, &SliderHandler::onScroll);
}

void SliderHandler::setPosition(size_t position)
{
    slider->setScrollPosition(position);
}

void SliderHandler::onScroll(MyGUI::ScrollBar* /*sender*/, size_t position)
{
    onPositionChanged(position);
}

} // namespace gui
