#include "engine/network/network/TcpFrameReader.h"

#include <zlib.h>

#include "engine/core/boost_wrapper/Compression.h"
#include "engine/network/network/TcpPacket.h"

namespace network
{

namespace
{

const std::string BEGIN = TcpPacket::BEGIN;
const std::string END = TcpPacket::END;
// "-2147483648" is the longest token a label or id can be.
const std::size_t MAX_TOKEN = 11;

// Reads a decimal token ending in a space from position; NEED_MORE while the
// space has not arrived, BAD_FRAME for anything that is no number.
TcpFrameReader::Result readNumber(const std::string& buffer, std::size_t& position)
{
    const std::size_t start = position;
    for (; position < buffer.size(); ++position)
    {
        const char c = buffer[position];
        if (c == ' ')
        {
            if (position == start || (position == start + 1 && buffer[start] == '-'))
                return TcpFrameReader::BAD_FRAME;
            ++position;
            return TcpFrameReader::PACKET;
        }
        const bool sign = c == '-' && position == start;
        if ((c < '0' || c > '9') && !sign)
            return TcpFrameReader::BAD_FRAME;
        if (position - start >= MAX_TOKEN)
            return TcpFrameReader::BAD_FRAME;
    }
    return TcpFrameReader::NEED_MORE;
}

} // namespace

void TcpFrameReader::append(const char* data, std::size_t size)
{
    buffer.append(data, size);
}

TcpFrameReader::Result TcpFrameReader::next(std::string& text)
{
    if (buffer.size() > MAX_PENDING)
        return BAD_FRAME;
    const std::size_t prefix = std::min(buffer.size(), BEGIN.size());
    if (buffer.compare(0, prefix, BEGIN, 0, prefix) != 0)
        return BAD_FRAME;
    if (buffer.size() < BEGIN.size())
        return NEED_MORE;

    std::size_t position = BEGIN.size();
    for (int token = 0; token < 2; ++token)
    {
        const Result result = readNumber(buffer, position);
        if (result != PACKET)
            return result;
    }
    std::size_t payloadEnd = 0;
    const Result result = findPayloadEnd(position, payloadEnd);
    if (result != PACKET)
        return result;
    if (buffer.size() < payloadEnd + END.size())
        return buffer.compare(payloadEnd, std::string::npos, END, 0, buffer.size() - payloadEnd) == 0
                   ? NEED_MORE
                   : BAD_FRAME;
    if (buffer.compare(payloadEnd, END.size(), END) != 0)
        return BAD_FRAME;

    const std::size_t length = payloadEnd + END.size();
    text.assign(buffer, 0, length);
    buffer.erase(0, length);
    return PACKET;
}

TcpFrameReader::Result TcpFrameReader::findPayloadEnd(std::size_t payloadStart,
                                                      std::size_t& payloadEnd) const
{
    z_stream stream = {};
    if (inflateInit(&stream) != Z_OK)
        return BAD_FRAME;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(buffer.data() + payloadStart));
    stream.avail_in = static_cast<uInt>(buffer.size() - payloadStart);

    // Only the end of the stream matters here; the inflated bytes are dropped.
    char scratch[32768];
    std::size_t inflated = 0;
    int status;
    do
    {
        stream.next_out = reinterpret_cast<Bytef*>(scratch);
        stream.avail_out = sizeof scratch;
        status = inflate(&stream, Z_NO_FLUSH);
        inflated += sizeof scratch - stream.avail_out;
    } while (status == Z_OK && inflated <= boost_wrapper::DEFAULT_DECOMPRESS_LIMIT);
    const std::size_t consumed = buffer.size() - payloadStart - stream.avail_in;
    inflateEnd(&stream);

    if (inflated > boost_wrapper::DEFAULT_DECOMPRESS_LIMIT)
        return BAD_FRAME;
    if (status == Z_STREAM_END)
    {
        payloadEnd = payloadStart + consumed;
        return PACKET;
    }
    // Out of input in the middle of the stream: the rest is on its way.
    return status == Z_BUF_ERROR ? NEED_MORE : BAD_FRAME;
}

} // namespace network
