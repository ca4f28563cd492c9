#pragma once

#include <string>

#include <boost/shared_ptr.hpp>

#include "engine/core/parser/ParserStream.h"

namespace parser
{

// Where script text comes from: the renderer's resource groups in the game,
// in-memory text in tests.
class ParserStreamFactory
{
public:
    // May throw when the script cannot be found.
    virtual boost::shared_ptr<ParserStream> createStream(const std::string& fileName) = 0;
    virtual ~ParserStreamFactory() = default;
};

} // namespace parser
