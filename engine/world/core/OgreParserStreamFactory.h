#pragma once

#include "engine/core/parser/ParserStreamFactory.h"

namespace core
{

// Reads scripts from the renderer's resource groups: the default group first,
// then every other group.
class OgreParserStreamFactory : public parser::ParserStreamFactory
{
public:
    // Throws the renderer's not-found exception when no group holds the file.
    boost::shared_ptr<parser::ParserStream> createStream(const std::string& fileName) override;
};

} // namespace core
