#pragma once

#include <string>

#include <boost/shared_ptr.hpp>

#include "engine/core/parser/Node.h"
#include "engine/core/parser/ParserStreamFactory.h"
#include "engine/core/utils/PointerMap.h"

namespace parser
{

// Parses each script once and hands out the cached tree by file name.
class ParseTreeFactory
{
public:
    // Deeper blocks than this are refused rather than risking the stack.
    static const int MAX_DEPTH = 256;

    explicit ParseTreeFactory(boost::shared_ptr<ParserStreamFactory> streamFactory);
    virtual ~ParseTreeFactory() = default;

    // A node "root" with value "root" whose children are the file's top-level
    // nodes. A failed parse caches nothing, so the next call tries again.
    boost::shared_ptr<Node> getTree(const std::string& fileName);

private:
    Node& parseNode(ParserStream& stream, int depth);
    void parseChildren(ParserStream& stream, Node& node, int depth);

    boost::shared_ptr<ParserStreamFactory> streamFactory;
    utils::PointerMap<std::string, Node> cache;
};

} // namespace parser
