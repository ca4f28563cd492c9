// Feeds arbitrary bytes to the script parser: a script may fail with a
// runtime error, but must never crash, hang or leak.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <stdexcept>
#include <string>

#include <boost/make_shared.hpp>

#include "engine/core/parser/BasicParserStream.h"
#include "engine/core/parser/ParseTreeFactory.h"

namespace
{

class BytesStreamFactory : public parser::ParserStreamFactory
{
public:
    explicit BytesStreamFactory(std::string text) : text(std::move(text)) {}

    boost::shared_ptr<parser::ParserStream> createStream(const std::string&) override
    {
        auto stream = boost::make_shared<std::istringstream>(text);
        return boost::make_shared<parser::BasicParserStream>(stream, "{", "}", "//");
    }

private:
    std::string text;
};

// Reads every value the way the builders do.
void readAll(const parser::Node& node)
{
    node.getValue();
    node.getFloatValue();
    node.getIntValue();
    node.getBoolValue();
    for (const auto& child : node.children)
    {
        node.getChildByTypeOrValue(child->getValue(), false);
        node.getFloatChild(child->getType(), 1);
        readAll(*child);
    }
}

} // namespace

// AddressSanitizer holds freed memory back (256 MB by default) to catch late
// use; over a long run that hold, not the parser, is what the resident size
// shows, and it would hide memory the parser kept from one run to the next.
// A run frees well under a megabyte, so 16 MB still spans many runs.
extern "C" const char* __asan_default_options()
{
    return "quarantine_size_mb=16";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto files = boost::make_shared<BytesStreamFactory>(
        std::string(reinterpret_cast<const char*>(data), size));
    parser::ParseTreeFactory factory(files);
    try
    {
        readAll(*factory.getTree("fuzz"));
    }
    catch (const std::runtime_error&)
    {
        // Refusing a bad script is the expected outcome.
    }
    return 0;
}
