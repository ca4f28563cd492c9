#include "engine/core/parser/BasicParserStream.h"

#include <algorithm>
#include <stdexcept>

#include <boost/make_shared.hpp>

namespace parser
{

namespace
{

// Space, tab, line feed, vertical tab, form feed and carriage return.
bool isSpace(char c)
{
    const unsigned char byte = static_cast<unsigned char>(c);
    const unsigned long long spaces =
        1ull << ' ' | 1ull << '\t' | 1ull << '\n' | 1ull << '\v' | 1ull << '\f' | 1ull << '\r';
    return byte <= ' ' && (spaces >> byte & 1);
}

// Tokens are a character or two: a plain loop beats a call to memcmp.
bool sameText(const char* a, const char* b, std::size_t size)
{
    for (std::size_t i = 0; i < size; ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

bool equals(std::string_view text, std::string_view token)
{
    return text.size() == token.size() && sameText(text.data(), token.data(), token.size());
}

bool startsWith(std::string_view text, std::string_view start)
{
    return text.size() >= start.size() && sameText(text.data(), start.data(), start.size());
}

bool endsWith(std::string_view text, std::string_view end)
{
    return text.size() >= end.size() &&
           sameText(text.data() + text.size() - end.size(), end.data(), end.size());
}

// The rest of the stream in one piece, its size reserved up front where the
// stream can tell it.
std::string readRest(std::istream& stream)
{
    std::string text;
    std::streambuf* buffer = stream.rdbuf();
    if (!buffer)
        return text;
    const auto start = buffer->pubseekoff(0, std::ios::cur, std::ios::in);
    const auto end = buffer->pubseekoff(0, std::ios::end, std::ios::in);
    if (start != std::streampos(-1) && end != std::streampos(-1) &&
        buffer->pubseekpos(start, std::ios::in) == start)
        text.reserve(static_cast<std::size_t>(end - start));
    char chunk[16384];
    for (std::streamsize got; (got = buffer->sgetn(chunk, sizeof chunk)) > 0;)
        text.append(chunk, static_cast<std::size_t>(got));
    return text;
}

} // namespace

BasicParserStream::BasicParserStream(boost::shared_ptr<std::istream> stream,
                                     const std::string& openToken, const std::string& closeToken,
                                     const std::string& commentToken)
    : ParserStream(stream), openToken(openToken), closeToken(closeToken), commentToken(commentToken),
      // A stream already failed or at its end holds no script.
      arena(boost::make_shared<NodeArena>(stream && stream->good() ? readRest(*stream) : std::string())),
      text(arena->getText())
{
}

// Leaves word as it was when only whitespace is left. Works on locals: the
// compiler must assume a write through a char may change any member.
bool BasicParserStream::readRawWord(std::string_view& word)
{
    const char* const data = text.data();
    const std::size_t size = text.size();
    std::size_t at = position;
    while (at != size && isSpace(data[at]))
        ++at;
    position = at;
    if (at == size)
        return false;
    const std::size_t start = at;
    while (at != size && !isSpace(data[at]))
        ++at;
    position = at;
    word = std::string_view(data + start, at - start);
    return true;
}

void BasicParserStream::skipLine()
{
    std::size_t lineFeed = text.find('\n', position);
    position = lineFeed == std::string_view::npos ? text.size() : lineFeed + 1;
}

std::string_view BasicParserStream::readToken(bool holdOpenToken)
{
    if (!pendingToken.empty())
    {
        pendingToken.clear();
        return openToken;
    }

    // Look-ahead reads the same token several times; it is scanned once.
    if (scanned.start != position)
        scanToken();
    position = scanned.end;
    if (scanned.openTokenGlued && holdOpenToken)
        pendingToken = openToken;
    return scanned.word;
}

void BasicParserStream::scanToken()
{
    std::size_t start = position;
    std::string_view word;
    readRawWord(word);
    // A comment with nothing after it before the end comes back as the token.
    while (startsWith(word, commentToken) && !atEnd())
    {
        skipLine();
        readRawWord(word);
    }

    const bool quoted = startsWith(word, "\"");
    if (quoted)
    {
        std::string& joined = scanned.joined;
        joined.assign(word);
        while (!endsWith(joined, "\""))
        {
            std::string_view next;
            if (!readRawWord(next))
                throw std::runtime_error("Quoted text " + joined.substr(0, 64) + " isn't closed properly!");
            joined += ' ';
            joined += next;
        }
        joined.erase(std::remove(joined.begin(), joined.end(), '"'), joined.end());
        std::size_t first = joined.find_first_not_of(" \t\n\r\v\f");
        std::size_t last = joined.find_last_not_of(" \t\n\r\v\f");
        word = first == std::string::npos ? std::string_view()
                                          : std::string_view(joined).substr(first, last + 1 - first);
    }

    bool glued = !equals(word, openToken) && endsWith(word, openToken);
    if (glued)
        word.remove_suffix(openToken.size());

    scanned.start = start;
    scanned.end = position;
    scanned.word = word;
    scanned.openTokenGlued = glued;
    scanned.quoted = quoted;
}

// Stray braces where a word is expected are skipped; "" means the end.
std::string_view BasicParserStream::readWord()
{
    std::string_view word;
    do
        word = readToken(true);
    while (equals(word, openToken) || equals(word, closeToken));
    return word;
}

bool BasicParserStream::skipIfNext(const std::string& token)
{
    if (equals(pendingToken, token))
    {
        pendingToken.clear();
        return true;
    }
    std::size_t start = position;
    if (equals(readToken(false), token))
        return true;
    position = start;
    return false;
}

// A quoted token lies in the scanner's own buffer, which the next one
// overwrites: the parse keeps a copy. Every other word is in the text. The
// word is the last one scanned: readWord never returns a held-back token.
std::string_view BasicParserStream::keepWord(std::string_view word)
{
    return scanned.quoted ? arena->keep(word) : word;
}

boost::shared_ptr<Node> BasicParserStream::makeNode(const std::string& type, const std::string& value)
{
    return arena->share(arena->makeNode(arena->keep(type), arena->keep(value)));
}

Node& BasicParserStream::readNode()
{
    // Kept before the look-ahead, which may scan over a quoted type's buffer.
    std::string_view type = keepWord(readWord());
    std::string_view value = isOpenNext() ? std::string_view() : keepWord(readWord());
    return *arena->makeNode(type, value);
}

bool BasicParserStream::isOpenNext()
{
    return skipIfNext(openToken);
}

bool BasicParserStream::skipCloseIfNext()
{
    return skipIfNext(closeToken);
}

bool BasicParserStream::isEnd()
{
    std::size_t start = position;
    readToken(false);
    bool end = atEnd();
    position = start;
    return end;
}

} // namespace parser
