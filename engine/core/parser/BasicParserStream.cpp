#include "engine/core/parser/BasicParserStream.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

#include <boost/make_shared.hpp>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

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

#ifdef __SSE2__
// A bit for each whitespace byte of the sixteen from at, the first lowest.
std::uint64_t spaceMask16(const char* at)
{
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    // Tab to carriage return are the five bytes from 9.
    const __m128i fromTab = _mm_sub_epi8(bytes, _mm_set1_epi8('\t'));
    const __m128i control = _mm_cmpeq_epi8(_mm_min_epu8(fromTab, _mm_set1_epi8(4)), fromTab);
    const __m128i space = _mm_cmpeq_epi8(bytes, _mm_set1_epi8(' '));
    return static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_or_si128(control, space)));
}

std::uint64_t spaceMask(const char* at)
{
    return spaceMask16(at) | spaceMask16(at + 16) << 16 | spaceMask16(at + 32) << 32 |
           spaceMask16(at + 48) << 48;
}
#else
std::uint64_t spaceMask(const char* at)
{
    std::uint64_t mask = 0;
    for (unsigned i = 0; i < 64; ++i)
        mask |= static_cast<std::uint64_t>(isSpace(at[i])) << i;
    return mask;
}
#endif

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

// Bytes after the script's last byte, so that the scanner may look at a
// whole window from any place in the script.
const std::size_t PADDING = BasicParserStream::WINDOW;

// The rest of the stream in one piece, where the stream can tell its size
// read straight into the parse's memory. A stream already failed or at its
// end holds no script.
std::string_view readScript(std::istream* stream, NodeArena& arena)
{
    std::streambuf* buffer = stream && stream->good() ? stream->rdbuf() : nullptr;
    std::string rest;
    if (buffer)
    {
        const auto start = buffer->pubseekoff(0, std::ios::cur, std::ios::in);
        const auto end = buffer->pubseekoff(0, std::ios::end, std::ios::in);
        if (start != std::streampos(-1) && end != std::streampos(-1) &&
            buffer->pubseekpos(start, std::ios::in) == start)
        {
            const std::size_t size = static_cast<std::size_t>(end - start);
            char* text = static_cast<char*>(arena.allocate(size + PADDING));
            std::size_t got = 0;
            for (std::streamsize more; got < size && (more = buffer->sgetn(text + got, size - got)) > 0;)
                got += static_cast<std::size_t>(more);
            if (got < size || buffer->sgetc() == std::char_traits<char>::eof())
            {
                std::fill(text + got, text + got + PADDING, ' ');
                return std::string_view(text, got);
            }
            // The stream held more than it told: read on the slow way.
            rest.assign(text, got);
        }
        char chunk[16384];
        for (std::streamsize got; (got = buffer->sgetn(chunk, sizeof chunk)) > 0;)
            rest.append(chunk, static_cast<std::size_t>(got));
    }
    char* text = static_cast<char*>(arena.allocate(rest.size() + PADDING));
    std::copy(rest.begin(), rest.end(), text);
    std::fill(text + rest.size(), text + rest.size() + PADDING, ' ');
    return std::string_view(text, rest.size());
}

} // namespace

BasicParserStream::BasicParserStream(boost::shared_ptr<std::istream> stream,
                                     const std::string& openToken, const std::string& closeToken,
                                     const std::string& commentToken)
    : ParserStream(stream), openToken(openToken), closeToken(closeToken), commentToken(commentToken),
      commentStart(commentToken.empty() ? '\0' : commentToken[0]), openTokenKind(kindOf(openToken)),
      arena(boost::make_shared<NodeArena>()), text(readScript(stream.get(), *arena)),
      windowMask(spaceMask(text.data()))
{
}

// A word's start and end are most often found in the window already read:
// finding them is then a few operations on a word of bits, not a load that
// waits on the previous word's end.
std::size_t BasicParserStream::findSpace(std::size_t at, bool space)
{
    const std::size_t size = text.size();
    for (; at < size; at = windowStart + WINDOW)
    {
        if (at - windowStart >= WINDOW)
        {
            windowStart = at;
            windowMask = spaceMask(text.data() + at);
        }
        const std::uint64_t found = (space ? windowMask : ~windowMask) >> (at - windowStart);
        if (found)
            return std::min(size, at + static_cast<std::size_t>(__builtin_ctzll(found)));
    }
    return size;
}

// Empty when only whitespace is left. The word comes back by value: a view
// written to memory in two halves and read back whole would stall the read.
std::string_view BasicParserStream::readRawWord()
{
    // Most words start and end in the window: the window's bytes past the
    // script are padding, whitespace all, so no word is found there.
    const std::size_t offset = position - windowStart;
    if (offset < WINDOW)
    {
        const std::uint64_t words = ~windowMask >> offset;
        if (words)
        {
            const unsigned skipped = static_cast<unsigned>(__builtin_ctzll(words));
            const std::uint64_t spaces = windowMask >> offset >> skipped;
            if (spaces)
            {
                const std::size_t start = position + skipped;
                position = start + static_cast<std::size_t>(__builtin_ctzll(spaces));
                return text.substr(start, position - start);
            }
        }
    }

    const std::size_t start = findSpace(position, false);
    position = start;
    if (start == text.size())
        return std::string_view();
    position = findSpace(start, true);
    return text.substr(start, position - start);
}

void BasicParserStream::skipLine()
{
    std::size_t lineFeed = text.find('\n', position);
    position = lineFeed == std::string_view::npos ? text.size() : lineFeed + 1;
}

std::string_view BasicParserStream::readToken(bool holdOpenToken)
{
    if (openTokenPending)
    {
        openTokenPending = false;
        readKind = openTokenKind;
        return openToken;
    }

    // Look-ahead reads the same token several times; it is scanned once. A
    // fresh scan hands its word over by value and leaves the position at its
    // end, rather than reading back what it has only just stored.
    std::string_view word;
    if (scanned.start != position)
        word = scanToken();
    else
    {
        word = scanned.word;
        position = scanned.end;
    }
    openTokenPending = scanned.openTokenGlued && holdOpenToken;
    readKind = scanned.kind;
    return word;
}

std::string_view BasicParserStream::scanToken()
{
    std::size_t start = position;
    std::string_view word = readRawWord();
    // A comment with nothing after it before the end comes back as the token.
    while ((commentToken.empty() || (!word.empty() && word[0] == commentStart)) &&
           startsWith(word, commentToken) && !atEnd())
    {
        skipLine();
        if (std::string_view next = readRawWord(); !next.empty())
            word = next;
    }

    if (!word.empty() && word[0] == '"')
        word = joinQuoted(word);

    const bool glued = !equals(word, openToken) && endsWith(word, openToken);
    if (glued)
        word.remove_suffix(openToken.size());
    scanned.kind = kindOf(word);

    scanned.start = start;
    scanned.end = position;
    scanned.word = word;
    scanned.openTokenGlued = glued;
    return word;
}

// Stray braces where a word is expected are skipped; "" means the end.
std::string_view BasicParserStream::readWord()
{
    std::string_view word;
    do
        word = readToken(true);
    while (readKind);
    return word;
}

unsigned char BasicParserStream::kindOf(std::string_view word) const
{
    return (equals(word, openToken) ? OPEN : 0) | (equals(word, closeToken) ? CLOSE : 0);
}

bool BasicParserStream::skipIfNext(unsigned char kind)
{
    if (openTokenPending && (openTokenKind & kind))
    {
        openTokenPending = false;
        return true;
    }
    std::size_t start = position;
    readToken(false);
    if (readKind & kind)
        return true;
    position = start;
    return false;
}

// The words from the first to the one that ends with a double quote, joined
// by single spaces, without their double quotes and trimmed. The text is
// joined in the parse's memory, where it stays for the node that takes it.
std::string_view BasicParserStream::joinQuoted(std::string_view first)
{
    const char* const from = first.data();
    for (std::string_view word = first; word.back() != '"';)
    {
        word = readRawWord();
        if (word.empty())
        {
            const std::size_t shown = std::min<std::size_t>(64, text.data() + text.size() - from);
            throw std::runtime_error("Quoted text " + std::string(from, shown) + " isn't closed properly!");
        }
    }

    // Joined, the words are no longer than the text they span.
    const std::string_view span(from, static_cast<std::size_t>(text.data() + position - from));
    char* const joined = static_cast<char*>(arena->allocate(span.size()));
    std::size_t size = 0;
    bool between = false;
    for (char c : span)
    {
        if (isSpace(c))
            between = true;
        else
        {
            if (between)
                joined[size++] = ' ';
            between = false;
            if (c != '"')
                joined[size++] = c;
        }
    }
    std::size_t begin = 0;
    while (begin != size && joined[begin] == ' ')
        ++begin;
    while (size != begin && joined[size - 1] == ' ')
        --size;
    return std::string_view(joined + begin, size - begin);
}

boost::shared_ptr<Node> BasicParserStream::makeNode(const std::string& type, const std::string& value)
{
    return arena->share(arena->makeNode(arena->keep(type), arena->keep(value)));
}

Node& BasicParserStream::readNode()
{
    std::string_view type = readWord();
    std::string_view value = isOpenNext() ? std::string_view() : readWord();
    return *arena->makeNode(type, value);
}

bool BasicParserStream::isOpenNext()
{
    return skipIfNext(OPEN);
}

bool BasicParserStream::skipCloseIfNext()
{
    return skipIfNext(CLOSE);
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
