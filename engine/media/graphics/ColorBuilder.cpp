/*
 * Turns a parsed colour entry into an Ogre colour. A node's value is checked against a fixed table
 * of named colours first, so such a node may have any type; otherwise it must be of type "color"
 * and its channel children are read.
 */
#include "engine/media/graphics/ColorBuilder.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "engine/core/parser/Node.h"

namespace graphics
{

namespace
{

// Every named colour is fully opaque.
const std::pair<const char*, Ogre::ColourValue> NAMED_COLOURS[] = {
    {"color_red", Ogre::ColourValue(1, 0, 0, 1)},
    {"color_green", Ogre::ColourValue(0, 1, 0, 1)},
    {"color_blue", Ogre::ColourValue(0, 0, 1, 1)},
    {"color_white", Ogre::ColourValue(1, 1, 1, 1)},
    {"color_black", Ogre::ColourValue(0, 0, 0, 1)},
};

} // namespace

Ogre::ColourValue ColorBuilder::build(boost::shared_ptr<parser::Node> node)
{
    if (!node)
        return Ogre::ColourValue(0, 0, 0, 1);
    const std::string value = node->getValue();
    for (const auto& named : NAMED_COLOURS)
    {
        if (value == named.first)
            return named.second;
    }
    // Checked only after no name matched, so a named colour never needs the "color" type.
    if (node->getType() != "color")
        throw std::runtime_error("Color script entries must have type equal to \"color\"!");
    // Example: a "color" node with only r 0.5 gives (0.5, 0, 0, 1).
    return Ogre::ColourValue(node->getFloatChild("r", 0), node->getFloatChild("g", 0), node->getFloatChild("b", 0),
                             node->getFloatChild("a", 1));
}

} // namespace graphics
