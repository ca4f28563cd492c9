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

// Setting up a level-9 deflate state costs a quarter of a megabyte allocated
// and cleared, far more than a packet's worth of compressing. Each thread keeps
// one and resets it before every use; a reset state writes the same bytes as a
// new one. It is reset on entry, not on exit, so a call that was cut short (a
// failed allocation while appending) leaves nothing behind for the next one.
class DeflateState
{
public:
    ~DeflateState() { release(); }

    z_stream& take(int level)
    {
        if (ready && level == currentLevel && deflateReset(&stream) == Z_OK)
            return stream;
        release();
        stream = z_stream();
        if (deflateInit(&stream, level) != Z_OK)
            throw std::runtime_error("deflateInit failed while compressing.");
        ready = true;
        currentLevel = level;
        return stream;
    }

private:
    void release()
    {
        if (ready)
            deflateEnd(&stream);
        ready = false;
    }

    z_stream stream = {};
    bool ready = false;
    int currentLevel = 0;
};

class InflateState
{
public:
    ~InflateState() { release(); }

    z_stream& take()
    {
        if (ready && inflateReset(&stream) == Z_OK)
            return stream;
        release();
        stream = z_stream();
        if (inflateInit(&stream) != Z_OK)
            throw std::runtime_error("inflateInit failed while decompressing.");
        ready = true;
        return stream;
    }

private:
    void release()
    {
        if (ready)
            inflateEnd(&stream);
        ready = false;
    }

    z_stream stream = {};
    bool ready = false;
};

thread_local DeflateState deflateState;
thread_local InflateState inflateState;

} // namespace

bool compress(const std::string& input, std::string& output, int level)
{
    z_stream& stream = deflateState.take(level);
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
    return result == Z_STREAM_END;
}

bool decompress(const std::string& input, std::string& output, std::size_t limit)
{
    z_stream& stream = inflateState.take();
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
    return result == Z_STREAM_END;
}

} // namespace boost_wrapper
