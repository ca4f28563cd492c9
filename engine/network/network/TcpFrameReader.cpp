#include "engine/network/network/TcpFrameReader.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <new>

#include <zlib.h>

#include "engine/core/boost_wrapper/Compression.h"
#include "engine/network/network/TcpPacket.h"

namespace network
{

namespace
{

const std::string BEGIN = TcpPacket::BEGIN;
const std::string END = TcpPacket::END;
// The longest label or id token: a sign, the digits and room for leading
// zeros. A header is read again from its start after every read that leaves
// it unfinished, so the token must stay short.
const std::size_t MAX_TOKEN = 32;

// Reads a decimal token ending in a space from position, as the packet's own
// parse reads it: an optional "+" or "-", then digits (leading zeros allowed)
// whose value fits a signed 32-bit int. NEED_MORE while the space has not
// arrived, BAD_FRAME for anything that is no such number.
TcpFrameReader::Result readNumber(const std::string& buffer, std::size_t& position)
{
    const std::size_t start = position;
    const bool sign = position < buffer.size() && (buffer[position] == '+' || buffer[position] == '-');
    const std::int64_t largest = std::int64_t(std::numeric_limits<std::int32_t>::max()) +
                                 (sign && buffer[start] == '-' ? 1 : 0);
    if (sign)
        ++position;
    std::int64_t value = 0;
    for (; position < buffer.size(); ++position)
    {
        const char c = buffer[position];
        if (c == ' ')
        {
            if (position == start + (sign ? 1 : 0))
                return TcpFrameReader::BAD_FRAME;
            ++position;
            return TcpFrameReader::PACKET;
        }
        if (c < '0' || c > '9' || position - start >= MAX_TOKEN)
            return TcpFrameReader::BAD_FRAME;
        value = value * 10 + (c - '0');
        if (value > largest)
            return TcpFrameReader::BAD_FRAME;
    }
    return TcpFrameReader::NEED_MORE;
}

} // namespace

void TcpFrameReader::InflateEnd::operator()(z_stream_s* stream) const
{
    inflateEnd(stream);
    delete stream;
}

TcpFrameReader::TcpFrameReader(std::size_t maxPending) : maxPending(maxPending), inflater(new z_stream_s())
{
    if (inflateInit(inflater.get()) != Z_OK)
    {
        delete inflater.release();
        throw std::bad_alloc();
    }
}

TcpFrameReader::~TcpFrameReader() = default;

void TcpFrameReader::append(const char* data, std::size_t size)
{
    if (bad)
        return;
    // Delivered texts go now, so the buffer holds at most one frame and a read.
    buffer.erase(0, frameStart);
    frameStart = 0;
    buffer.append(data, size);
}

TcpFrameReader::Result TcpFrameReader::next(std::string& text)
{
    Result result = bad ? BAD_FRAME : advance(text);
    if (result == NEED_MORE && pending() > maxPending)
        result = BAD_FRAME;
    bad = result == BAD_FRAME;
    if (bad)
    {
        // A stream that can never be read on lets go of what it sent.
        std::string().swap(buffer);
        frameStart = 0;
    }
    return result;
}

// Each part answers PACKET when it is complete and the next part may go on.
TcpFrameReader::Result TcpFrameReader::advance(std::string& text)
{
    if (stage == HEADER)
    {
        const Result result = readHeader();
        if (result != PACKET)
            return result;
    }
    if (stage == INFLATING)
    {
        const Result result = inflatePayload();
        if (result != PACKET)
            return result;
    }
    return seekEnd(text);
}

TcpFrameReader::Result TcpFrameReader::readHeader()
{
    const std::size_t available = pending();
    const std::size_t prefix = std::min(available, BEGIN.size());
    if (buffer.compare(frameStart, prefix, BEGIN, 0, prefix) != 0)
        return BAD_FRAME;
    if (available < BEGIN.size())
        return NEED_MORE;

    std::size_t position = frameStart + BEGIN.size();
    for (int token = 0; token < 2; ++token)
    {
        const Result result = readNumber(buffer, position);
        if (result != PACKET)
            return result;
    }
    payloadStart = position - frameStart;
    scanned = payloadStart;
    inflated = 0;
    inflateReset(inflater.get());
    stage = INFLATING;
    return PACKET;
}

TcpFrameReader::Result TcpFrameReader::inflatePayload()
{
    // More than maxPending bytes of one stream make the frame too long anyway.
    const std::size_t given = std::min(pending() - scanned, maxPending + 1);
    z_stream_s& stream = *inflater;
    stream.next_in = reinterpret_cast<Bytef*>(&buffer[frameStart + scanned]);
    stream.avail_in = static_cast<uInt>(given);

    // Only the end of the stream matters here; the inflated bytes are dropped.
    char scratch[32768];
    int status;
    do
    {
        stream.next_out = reinterpret_cast<Bytef*>(scratch);
        stream.avail_out = sizeof scratch;
        status = inflate(&stream, Z_NO_FLUSH);
        inflated += sizeof scratch - stream.avail_out;
    } while (status == Z_OK && inflated <= boost_wrapper::DEFAULT_DECOMPRESS_LIMIT);
    scanned += given - stream.avail_in;

    if (inflated > boost_wrapper::DEFAULT_DECOMPRESS_LIMIT || status == Z_MEM_ERROR)
        return BAD_FRAME;
    switch (status)
    {
    case Z_BUF_ERROR: // out of input in the middle of the stream: the rest is on its way
        return NEED_MORE;
    case Z_STREAM_END: // the text ends at the first "<e>" from here
        break;
    default: // no zlib stream: the text ends at the payload's first "<e>"
        scanned = payloadStart;
        break;
    }
    stage = SEEKING_END;
    return PACKET;
}

TcpFrameReader::Result TcpFrameReader::seekEnd(std::string& text)
{
    const std::size_t at = buffer.find(END, frameStart + scanned);
    if (at == std::string::npos)
    {
        // The next read may complete a delimiter begun in this one.
        scanned = std::max(scanned, pending() - std::min(pending(), END.size() - 1));
        return NEED_MORE;
    }
    const std::size_t length = at + END.size() - frameStart;
    if (length > maxPending)
        return BAD_FRAME;
    text.assign(buffer, frameStart, length);
    frameStart += length;
    stage = HEADER;
    return PACKET;
}

} // namespace network
