#pragma once

#include <istream>

#include <boost/shared_ptr.hpp>

#include "engine/core/parser/Node.h"

namespace parser
{

// The token stream over one script's text; only the parse-tree factory reads it.
class ParserStream
{
public:
    explicit ParserStream(boost::shared_ptr<std::istream> stream) : stream(stream) {}

    virtual boost::shared_ptr<Node> readNode() = 0;
    virtual bool isOpenNext() = 0;
    virtual bool skipCloseIfNext() = 0;
    virtual bool isEnd() = 0;
    virtual ~ParserStream() = default;

protected:
    boost::shared_ptr<std::istream> stream;
};

} // namespace parser
