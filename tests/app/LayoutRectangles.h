#pragma once

#include <string>
#include <vector>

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
// Where it is drawn on a screen of another size: the GUI library moves each
// root widget by its "align" (Right, Bottom, HCenter, VCenter or Center) and
// the widget with it.
Rectangle widgetRectangle(const std::string& layoutFile, const std::string& widgetName, int screenWidth,
                          int screenHeight);
// The named children of a widget, in file order.
std::vector<std::string> childNames(const std::string& layoutFile, const std::string& widgetName);
bool overlap(const Rectangle& one, const Rectangle& other);

} // namespace program_test
