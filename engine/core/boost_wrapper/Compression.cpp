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
// its states and resets one before every use; a reset state writes the same
// bytes as a new one. It is reset on entry, not on exit, so a call that was cut
// short (a failed allocation while appending) leaves nothing behind for the
// next one.
class DeflateState
{
public:
    explicit DeflateState(int memoryLevel) : memoryLevel(memoryLevel) {}
    ~DeflateState() { release(); }

    z_stream& take(int level)
    {
        if (ready && level == currentLevel && deflateReset(&stream) == Z_OK)
            return stream;
        release();
        stream = z_stream();
        if (deflateInit2(&stream, level, Z_DEFLATED, MAX_WBITS, memoryLevel, Z_DEFAULT_STRATEGY) != Z_OK)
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

    const int memoryLevel;
    z_stream stream = {};
    bool ready = false;
    int currentLevel = 0;
};

// What deflateInit uses.
const int DEFAULT_MEMORY_LEVEL = MAX_MEM_LEVEL >= 8 ? 8 : MAX_MEM_LEVEL;

// A reset clears the whole match hash table, 64 KiB at the default memory
// level: a quarter of the cost of deflating a short record. A smaller table
// writes the same stream as long as the input stays shorter than the symbol
// buffer (so the block ends where it would) and than the level's match chain
// walk (so extra entries sharing a hash cannot end a walk before a real
// match): entries whose bytes differ are skipped before they change anything.
// Level 9 walks at least 1024 entries; memory level 4 buffers 1023 symbols.
const int SMALL_MEMORY_LEVEL = 4;
const std::size_t SMALL_INPUT_LIMIT = 1000;
const int SMALL_INPUT_LEVEL = 9;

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

thread_local DeflateState deflateState(DEFAULT_MEMORY_LEVEL);
thread_local DeflateState smallDeflateState(SMALL_MEMORY_LEVEL);
thread_local InflateState inflateState;

} // namespace

bool compress(const std::string& input, std::string& output, int level)
{
    DeflateState& state =
        level == SMALL_INPUT_LEVEL && input.size() <= SMALL_INPUT_LIMIT ? smallDeflateState : deflateState;
    z_stream& stream = state.take(level);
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
