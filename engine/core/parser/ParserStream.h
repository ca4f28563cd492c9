#pragma once

#include <istream>
#include <string>

#include <boost/shared_ptr.hpp>

#include "engine/core/parser/Node.h"

namespace parser
{

// The token stream over one script's text; only the parse-tree factory reads it.
// The nodes it makes belong to one parse, which lives as long as any of them
// is held by a shared pointer.
class ParserStream
{
public:
    explicit ParserStream(boost::shared_ptr<std::istream> stream) : stream(stream) {}

    // A node of the parse that is not read from the text, such as the root.
    virtual boost::shared_ptr<Node> makeNode(const std::string& type, const std::string& value) = 0;
    // The next node of the text; the parse owns it.
    virtual Node& readNode() = 0;
    virtual bool isOpenNext() = 0;
    virtual bool skipCloseIfNext() = 0;
    virtual bool isEnd() = 0;
    virtual ~ParserStream() = default;

protected:
    boost::shared_ptr<std::istream> stream;
};

} // namespace parser
