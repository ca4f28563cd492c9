/*
 * Reads a layout file's widgets with regular expressions and places each one on the authored
 * screen. A stack of still-open tags makes each child's position absolute by adding it to its
 * parent's position, which is already absolute. Each public function reads the file again and
 * looks the widget up by name. It then returns the rectangle as authored, shifts it by its root's
 * align for another screen size, or lists the widget's named direct children.
 */
#include "app/LayoutRectangles.h"

#include <regex>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "app/ProgramRun.h"

namespace program_test
{

namespace
{

// Far-side alignment moves a root by the screen's size minus this size. For example, Right on a
// 1024-wide screen moves it by 1024 - 1366 = -342.
const int AUTHORED_WIDTH = 1366;
const int AUTHORED_HEIGHT = 768;

struct LayoutWidget
{
    std::string name;
    std::string align;
    Rectangle rectangle; // on the authored screen
    // Parents always come before their children in the list, so this index is always lower than
    // the widget's own.
    int parent = -1;     // index in the list; -1 for a root widget
};

// Every widget of the file in file order, each placed on the authored screen.
std::vector<LayoutWidget> readWidgets(const std::string& layoutFile)
{
    const std::string text = readFile(layoutFile);
    // Opening tags (self-closing or not) and closing tags, in file order.
    const std::regex tag(R"(<Widget\b([^>]*?)(/?)>|</Widget>)");
    // A widget without a position keeps zeros, but it is still offset by its parent.
    const std::regex position(R"(position="(-?\d+) (-?\d+) (\d+) (\d+)\")");
    const std::regex name(R"(name="([^"]*)\")");
    const std::regex align(R"(align="([^"]*)\")");
    std::vector<LayoutWidget> widgets;
    // Holds the indices of tags opened but not yet closed. The top one is the parent of the next
    // widget.
    std::vector<int> open;
    for (std::sregex_iterator at(text.begin(), text.end(), tag), end; at != end; ++at)
    {
        const std::smatch& match = *at;
        if (match.str(0) == "</Widget>")
        {
            // A closing tag with nothing open is ignored.
            if (!open.empty())
                open.pop_back();
            continue;
        }
        const std::string attributes = match.str(1);
        std::smatch found;
        LayoutWidget widget;
        if (std::regex_search(attributes, found, position))
        {
            widget.rectangle.left = std::stoi(found.str(1));
            widget.rectangle.top = std::stoi(found.str(2));
            widget.rectangle.width = std::stoi(found.str(3));
            widget.rectangle.height = std::stoi(found.str(4));
        }
        if (!open.empty())
        {
            widget.parent = open.back();
            // If the parent is at 100,50 and the child's position is "10 20 …", the child lands at
            // 110,70.
            widget.rectangle.left += widgets[widget.parent].rectangle.left;
            widget.rectangle.top += widgets[widget.parent].rectangle.top;
        }
        if (std::regex_search(attributes, found, name))
            widget.name = found.str(1);
        if (std::regex_search(attributes, found, align))
            widget.align = found.str(1);
        widgets.push_back(widget);
        // A self-closing tag can hold no children, so it is never pushed.
        if (match.str(2).empty())
            open.push_back(static_cast<int>(widgets.size()) - 1);
    }
    return widgets;
}

// Returns the first widget of that name in file order, so later duplicates are never found.
const LayoutWidget& find(const std::vector<LayoutWidget>& widgets, const std::string& layoutFile,
                         const std::string& widgetName)
{
    for (const LayoutWidget& widget : widgets)
        if (widget.name == widgetName)
            return widget;
    throw std::runtime_error("No widget " + widgetName + " in " + layoutFile);
}

// Compares whole space-separated words, so "HCenter" does not count as "Center".
bool hasWord(const std::string& align, const std::string& word)
{
    std::istringstream words(align);
    std::string each;
    while (words >> each)
        if (each == word)
            return true;
    return false;
}

// How far a root widget moves on a screen of another size: its left (or
// top) edge keeps to the screen's far side, or the widget stays in the middle.
int shift(const std::string& align, const char* farSide, const char* middle, int start, int size, int authored,
          int screen)
{
    // The far side is checked first, so "Right HCenter" moves like Right.
    if (hasWord(align, farSide))
        return screen - authored;
    // Centring puts the root in the middle of the screen. A root at left 483 with width 400 on a
    // 1024 screen moves by (1024 - 400) / 2 - 483 = -171.
    if (hasWord(align, middle) || hasWord(align, "Center"))
        return (screen - size) / 2 - start;
    return 0;
}

} // namespace

Rectangle widgetRectangle(const std::string& layoutFile, const std::string& widgetName)
{
    const std::vector<LayoutWidget> widgets = readWidgets(layoutFile);
    return find(widgets, layoutFile, widgetName).rectangle;
}

Rectangle widgetRectangle(const std::string& layoutFile, const std::string& widgetName, int screenWidth,
                          int screenHeight)
{
    const std::vector<LayoutWidget> widgets = readWidgets(layoutFile);
    const LayoutWidget& widget = find(widgets, layoutFile, widgetName);
    // Only the root's align counts; every descendant moves by the root's offset.
    const LayoutWidget* root = &widget;
    while (root->parent >= 0)
        root = &widgets[root->parent];
    const Rectangle& rootPlace = root->rectangle;
    Rectangle placed = widget.rectangle;
    placed.left += shift(root->align, "Right", "HCenter", rootPlace.left, rootPlace.width, AUTHORED_WIDTH, screenWidth);
    placed.top += shift(root->align, "Bottom", "VCenter", rootPlace.top, rootPlace.height, AUTHORED_HEIGHT,
                        screenHeight);
    return placed;
}

std::vector<std::string> childNames(const std::string& layoutFile, const std::string& widgetName)
{
    const std::vector<LayoutWidget> widgets = readWidgets(layoutFile);
    const LayoutWidget& parent = find(widgets, layoutFile, widgetName);
    std::vector<std::string> names;
    for (const LayoutWidget& widget : widgets)
        if (widget.parent >= 0 && &widgets[widget.parent] == &parent && !widget.name.empty())
            names.push_back(widget.name);
    return names;
}

bool overlap(const Rectangle& one, const Rectangle& other)
{
    // The comparisons are strict, so rectangles that only share an edge do not overlap, and a
    // zero-sized one overlaps nothing.
    return one.left < other.left + other.width && other.left < one.left + one.width &&
           one.top < other.top + other.height && other.top < one.top + one.height;
}

} // namespace program_test
