#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <boost/shared_ptr.hpp>

#include "engine/core/parser/NodeArena.h"
#include "engine/core/parser/ParserStream.h"

namespace parser
{

// Splits script text into words at whitespace, with "//" line comments, quoted
// tokens and an open token that may be glued to the end of a word.
class BasicParserStream : public ParserStream
{
public:
    BasicParserStream(boost::shared_ptr<std::istream> stream, const std::string& openToken,
                      const std::string& closeToken, const std::string& commentToken);

    // How many bytes the scanner classes as whitespace or not at once.
    static const std::size_t WINDOW = 64;

    boost::shared_ptr<Node> makeNode(const std::string& type, const std::string& value) override;
    Node& readNode() override;
    // Also consumes the open token it finds, so "a { }" reads as an empty block.
    bool isOpenNext() override;
    bool skipCloseIfNext() override;
    // True as well when only one last word without whitespace after it is left.
    bool isEnd() override;

private:
    bool atEnd() const { return position == text.size(); }
    std::size_t findSpace(std::size_t at, bool space);
    std::string_view readRawWord();
    void skipLine();
    std::string_view readToken(bool holdOpenToken);
    std::string_view scanToken();
    std::string_view readWord();
    std::string_view joinQuoted(std::string_view first);
    // OPEN, CLOSE, both (the two tokens may be the same text) or 0 for a word.
    unsigned char kindOf(std::string_view word) const;
    bool skipIfNext(unsigned char kind);

    static const unsigned char OPEN = 1;
    static const unsigned char CLOSE = 2;

    // The only token ever held back is an open token split off a word.
    bool openTokenPending = false;
    std::string openToken;
    std::string closeToken;
    std::string commentToken;
    // Most words are no token: their first character already tells.
    char commentStart;
    unsigned char openTokenKind;
    // The kind of the token read last, told once when it is scanned.
    unsigned char readKind = 0;
    // The parse, which holds the whole script read once: words are views
    // into its text and look-ahead only moves an index.
    boost::shared_ptr<NodeArena> arena;
    std::string_view text;
    std::size_t position = 0;
    // Which bytes of the window from windowStart are whitespace, a bit each.
    std::size_t windowStart = 0;
    std::uint64_t windowMask;

    // The last token scanned: where it starts and ends, its word, its kind
    // and whether an open token was glued to it.
    struct Token
    {
        std::size_t start = std::string::npos;
        std::size_t end = 0;
        std::string_view word;
        unsigned char kind = 0;
        bool openTokenGlued = false;
    };
    Token scanned;
};

} // namespace parser
