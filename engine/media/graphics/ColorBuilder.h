#pragma once

#include <boost/shared_ptr.hpp>
#include <OgreColourValue.h>

namespace parser
{
class Node;
}

namespace graphics
{

// Reads a colour entry: any node whose value names a colour ("color_red",
// "color_green", "color_blue", "color_white", "color_black"), or a node of type
// "color" with "r", "g", "b" (default 0) and "a" (default 1).
class ColorBuilder
{
public:
    virtual ~ColorBuilder() = default;

    // An empty node is opaque black.
    Ogre::ColourValue build(boost::shared_ptr<parser::Node> node);
};

} // namespace graphics
