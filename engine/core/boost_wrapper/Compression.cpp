#include "engine/core/boost_wrapper/Compression.h"

#include <stdexcept>

#include <zlib.h>

namespace boost_wrapper
{

namespace
{

const std::size_t CHUNK_SIZE = 32768;

void setInput(z_stream& stream, const std::string& input)
{
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data()));
    stream.avail_in = static_cast<uInt>(input.size());
}

} // namespace

bool compress(const std::string& input, std::string& output, int level)
{
    z_stream stream = {};
    if (deflateInit(&stream, level) != Z_OK)
        throw std::runtime_error("deflateInit failed while compressing.");
    setInput(stream, input);

    char buffer[CHUNK_SIZE];
    int result;
    do
    {
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = CHUNK_SIZE;
        result = deflate(&stream, Z_FINISH);
        output.append(buffer, CHUNK_SIZE - stream.avail_out);
    } while (result == Z_OK);

    const bool ended = deflateEnd(&stream) == Z_OK;
    return result == Z_STREAM_END && ended;
}

bool decompress(const std::string& input, std::string& output, std::size_t limit)
{
    z_stream stream = {};
    if (inflateInit(&stream) != Z_OK)
        throw std::runtime_error("inflateInit failed while decompressing.");
    setInput(stream, input);

    char buffer[CHUNK_SIZE];
    std::size_t produced = 0;
    int result;
    do
    {
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = CHUNK_SIZE;
        result = inflate(&stream, Z_NO_FLUSH);
        const std::size_t size = CHUNK_SIZE - stream.avail_out;
        produced += size;
        if (produced > limit)
        {
            result = Z_BUF_ERROR;
            break;
        }
        output.append(buffer, size);
    } while (result == Z_OK);

    const bool ended = inflateEnd(&stream) == Z_OK;
    return result == Z_STREAM_END && ended;
}

} // namespace boost_wrapper
