/*
 * Serves script text from memory to the parser so tests can build parse trees without files on
 * disk. TextStreamFactory maps names to text and counts successful opens, and scriptTree stores
 * one text under the name "script" and parses it.
 */
#pragma once

#include <map>
#include <sstream>
#include <stdexcept>
#include <string>

#include <boost/make_shared.hpp>

#include "engine/core/parser/BasicParserStream.h"
#include "engine/core/parser/ParseTreeFactory.h"

// Scripts held in memory, counting how often each is opened.
class TextStreamFactory : public parser::ParserStreamFactory
{
public:
    std::map<std::string, std::string> files;
    std::map<std::string, int> opened;

    boost::shared_ptr<parser::ParserStream> createStream(const std::string& fileName) override
    {
        auto file = files.find(fileName);
        if (file == files.end())
            throw std::runtime_error("no file " + fileName);
        // Only names that exist are counted, since a missing name has already thrown.
        ++opened[fileName];
        auto text = boost::make_shared<std::istringstream>(file->second);
        return boost::make_shared<parser::BasicParserStream>(text, "{", "}", "//");
    }
};

// The parse tree of a script given as text.
inline boost::shared_ptr<parser::Node> scriptTree(const std::string& text)
{
    auto files = boost::make_shared<TextStreamFactory>();
    files->files["script"] = text;
    return parser::ParseTreeFactory(files).getTree("script");
}
