/*
 * Builds a node tree from a script's token stream and caches it by file name. getTree makes the
 * root, then parseNode reads each node and, when a block follows, parseChildren reads nodes until
 * the close, recursing with a depth count.
 */
#include "engine/core/parser/ParseTreeFactory.h"

#include <stdexcept>

namespace parser
{

ParseTreeFactory::ParseTreeFactory(boost::shared_ptr<ParserStreamFactory> streamFactory)
    : streamFactory(streamFactory)
{
}

boost::shared_ptr<Node> ParseTreeFactory::getTree(const std::string& fileName)
{
    // The slot is filled only after the whole file has parsed, so an exception leaves it empty and
    // the next call parses again.
    boost::shared_ptr<Node>& cached = cache[fileName];
    if (cached)
        return cached;

    boost::shared_ptr<ParserStream> stream = streamFactory->createStream(fileName);
    boost::shared_ptr<Node> root = stream->makeNode("root", "root");
    while (!stream->isEnd())
        root->addChild(parseNode(*stream, 1));
    cached = root;
    return root;
}

Node& ParseTreeFactory::parseNode(ParserStream& stream, int depth)
{
    Node& node = stream.readNode();
    // No value (or "null") always opens a block, brace or not.
    if (node.isNull())
    {
        // Its answer is dropped here: a null node reads children whether or not an opening
        // follows.
        stream.isOpenNext();
        parseChildren(stream, node, depth);
    }
    else if (stream.isOpenNext())
        parseChildren(stream, node, depth);
    return node;
}

void ParseTreeFactory::parseChildren(ParserStream& stream, Node& node, int depth)
{
    // Top-level nodes are depth 1, so a node at depth 256 that opens a block throws, while blocks
    // opened at depths 1 to 255 are read.
    if (depth >= MAX_DEPTH)
        throw std::runtime_error("Node \"" + node.getType() + " " + node.getValue() +
                                 "\" is nested too deeply!");
    while (!stream.skipCloseIfNext())
    {
        if (stream.isEnd())
            throw std::runtime_error("Node \"" + node.getType() + " " + node.getValue() +
                                     "\" isn't closed properly!");
        node.addChild(parseNode(stream, depth + 1));
    }
}

} // namespace parser
