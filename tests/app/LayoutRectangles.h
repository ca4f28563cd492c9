#pragma once

#include <string>

namespace program_test
{

// Where a widget of a ".layout" file is drawn on the 1366 x 768 screen the
// layouts are authored for: its position added to its parents'.
struct Rectangle
{
    int left = 0, top = 0, width = 0, height = 0;
    int centreX() const { return left + width / 2; }
    int centreY() const { return top + height / 2; }
};

// Throws when the layout has no widget of that name.
Rectangle widgetRectangle(const std::string& layoutFile, const std::string& widgetName);

} // namespace program_test
