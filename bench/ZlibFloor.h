#pragma once

#include <string>

#include <zlib.h>

// zlib at its best on small records: one deflate and one inflate state, set up
// once and reset for every record, deflating at level 9 into a buffer on the
// stack and inflating it again. What a packet path cannot go below.
class ZlibFloor
{
public:
    ZlibFloor()
    {
        deflateInit(&deflater, 9);
        inflateInit(&inflater);
    }
    ~ZlibFloor()
    {
        deflateEnd(&deflater);
        inflateEnd(&inflater);
    }
    ZlibFloor(const ZlibFloor&) = delete;
    ZlibFloor& operator=(const ZlibFloor&) = delete;

    // The inflated size; records up to a few hundred bytes.
    std::size_t deflateAndInflate(const std::string& bytes)
    {
        deflateReset(&deflater);
        deflater.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
        deflater.avail_in = static_cast<uInt>(bytes.size());
        deflater.next_out = packed;
        deflater.avail_out = sizeof packed;
        deflate(&deflater, Z_FINISH);

        inflateReset(&inflater);
        inflater.next_in = packed;
        inflater.avail_in = static_cast<uInt>(sizeof packed - deflater.avail_out);
        inflater.next_out = unpacked;
        inflater.avail_out = sizeof unpacked;
        inflate(&inflater, Z_FINISH);
        return sizeof unpacked - inflater.avail_out;
    }

private:
    z_stream deflater = {};
    z_stream inflater = {};
    Bytef packed[1024];
    Bytef unpacked[1024];
};
