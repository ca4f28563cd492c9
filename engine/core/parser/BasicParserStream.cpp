#include "engine/core/parser/BasicParserStream.h"

#include <sstream>
#include <stdexcept>

#include <boost/algorithm/string/erase.hpp>
#include <boost/algorithm/string/predicate.hpp>
#include <boost/algorithm/string/trim.hpp>
#include <boost/make_shared.hpp>

namespace parser
{

namespace
{

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

} // namespace

BasicParserStream::BasicParserStream(boost::shared_ptr<std::istream> stream,
                                     const std::string& openToken, const std::string& closeToken,
                                     const std::string& commentToken)
    : ParserStream(stream), openToken(openToken), closeToken(closeToken), commentToken(commentToken)
{
    if (stream && stream->peek() != std::char_traits<char>::eof())
    {
        std::ostringstream whole;
        whole << stream->rdbuf();
        text = whole.str();
    }
}

// Leaves word as it was when only whitespace is left.
bool BasicParserStream::readRawWord(std::string& word)
{
    while (!atEnd() && isSpace(text[position]))
        ++position;
    if (atEnd())
        return false;
    std::size_t start = position;
    while (!atEnd() && !isSpace(text[position]))
        ++position;
    word.assign(text, start, position - start);
    return true;
}

void BasicParserStream::skipLine()
{
    std::size_t lineFeed = text.find('\n', position);
    position = lineFeed == std::string::npos ? text.size() : lineFeed + 1;
}

std::string BasicParserStream::readToken(bool holdOpenToken)
{
    if (!pendingToken.empty())
    {
        std::string token;
        token.swap(pendingToken);
        return token;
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
    std::string word;
    readRawWord(word);
    // A comment with nothing after it before the end comes back as the token.
    while (boost::starts_with(word, commentToken) && !atEnd())
    {
        skipLine();
        readRawWord(word);
    }

    if (boost::starts_with(word, "\""))
    {
        while (!boost::ends_with(word, "\""))
        {
            std::string next;
            if (!readRawWord(next))
                throw std::runtime_error("Quoted text " + word.substr(0, 64) + " isn't closed properly!");
            word += ' ';
            word += next;
        }
        boost::erase_all(word, "\"");
        boost::trim(word);
    }

    bool glued = word != openToken && boost::ends_with(word, openToken);
    if (glued)
        word.erase(word.size() - openToken.size());

    scanned.start = start;
    scanned.end = position;
    scanned.word.swap(word);
    scanned.openTokenGlued = glued;
}

// Stray braces where a word is expected are skipped; "" means the end.
std::string BasicParserStream::readWord()
{
    std::string word;
    do
        word = readToken(true);
    while (word == openToken || word == closeToken);
    return word;
}

bool BasicParserStream::skipIfNext(const std::string& token)
{
    if (pendingToken == token)
    {
        pendingToken.clear();
        return true;
    }
    std::size_t start = position;
    if (readToken(false) == token)
        return true;
    position = start;
    return false;
}

boost::shared_ptr<Node> BasicParserStream::readNode()
{
    std::string type = readWord();
    std::string value = isOpenNext() ? std::string() : readWord();
    return boost::make_shared<Node>(type, value);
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
