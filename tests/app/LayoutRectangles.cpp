#include "app/LayoutRectangles.h"

#include <regex>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "app/ProgramRun.h"

namespace program_test
{

Rectangle widgetRectangle(const std::string& layoutFile, const std::string& widgetName)
{
    const std::string text = readFile(layoutFile);
    // Opening tags (self-closing or not) and closing tags, in file order.
    const std::regex tag(R"(<Widget\b([^>]*?)(/?)>|</Widget>)");
    const std::regex position(R"(position="(-?\d+) (-?\d+) (\d+) (\d+)\")");
    const std::regex name(R"(name="([^"]*)\")");
    std::vector<Rectangle> open;
    for (std::sregex_iterator at(text.begin(), text.end(), tag), end; at != end; ++at)
    {
        const std::smatch& match = *at;
        if (match.str(0) == "</Widget>")
        {
            if (!open.empty())
                open.pop_back();
            continue;
        }
        const std::string attributes = match.str(1);
        std::smatch found;
        Rectangle rectangle;
        if (std::regex_search(attributes, found, position))
        {
            rectangle.left = std::stoi(found.str(1));
            rectangle.top = std::stoi(found.str(2));
            rectangle.width = std::stoi(found.str(3));
            rectangle.height = std::stoi(found.str(4));
        }
        if (!open.empty())
        {
            rectangle.left += open.back().left;
            rectangle.top += open.back().top;
        }
        if (std::regex_search(attributes, found, name) && found.str(1) == widgetName)
            return rectangle;
        if (match.str(2).empty())
            open.push_back(rectangle);
    }
    throw std::runtime_error("No widget " + widgetName + " in " + layoutFile);
}

} // namespace program_test
