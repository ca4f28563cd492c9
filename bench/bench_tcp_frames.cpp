#include <random>
#include <string>

#include <benchmark/benchmark.h>
#include <zlib.h>

#include "engine/network/network/TcpFrameReader.h"

namespace
{

enum Content
{
    DENSE,    // random bytes: the payload inflates to about its own size
    SPARSE    // zeros: the payload inflates about a thousandfold, near the cap
};

std::string deflated(const std::string& record)
{
    uLongf size = compressBound(record.size());
    std::string payload(size, '\0');
    compress2(reinterpret_cast<Bytef*>(&payload[0]), &size, reinterpret_cast<const Bytef*>(record.data()),
              record.size(), 9);
    payload.resize(size);
    return payload;
}

// A packet text of about 16 KiB on the wire.
const std::string& packetText(Content content)
{
    static const std::string texts[] = {
        [] {
            std::mt19937 random(7);
            std::string record(16 * 1024, '\0');
            for (char& byte : record)
                byte = static_cast<char>(random());
            return "<b>500 -1 " + deflated(record) + "<e>";
        }(),
        "<b>500 -1 " + deflated(std::string(16000000, '\0')) + "<e>",
    };
    return texts[content];
}

} // namespace

// One packet text fed to a fresh reader in reads of the given size, as a slow
// or deliberately dribbling master server would send it.
static void SplitPacketInReads(benchmark::State& state)
{
    const std::size_t readSize = static_cast<std::size_t>(state.range(0));
    const std::string& text = packetText(static_cast<Content>(state.range(1)));
    for (auto _ : state)
    {
        network::TcpFrameReader reader;
        int packets = 0;
        for (std::size_t at = 0; at < text.size(); at += readSize)
        {
            reader.append(text.data() + at, std::min(readSize, text.size() - at));
            std::string out;
            while (reader.next(out) == network::TcpFrameReader::PACKET)
                ++packets;
        }
        if (packets != 1)
            state.SkipWithError("the packet was not read back");
    }
    state.SetBytesProcessed(state.iterations() * text.size());
    state.SetLabel(std::to_string(text.size()) + " bytes on the wire");
}
BENCHMARK(SplitPacketInReads)
    ->ArgNames({"read", "sparse"})
    ->ArgsProduct({{16384, 100, 1}, {DENSE, SPARSE}})
    ->Unit(benchmark::kMillisecond);

// The floor: zlib inflating the same payload once on a reused state, output dropped.
static void ZlibFloorInflateOnce(benchmark::State& state)
{
    const std::string& text = packetText(static_cast<Content>(state.range(0)));
    const std::string payload = text.substr(10, text.size() - 13);
    z_stream stream = {};
    inflateInit(&stream);
    char scratch[32768];
    for (auto _ : state)
    {
        inflateReset(&stream);
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(payload.data()));
        stream.avail_in = static_cast<uInt>(payload.size());
        int status;
        do
        {
            stream.next_out = reinterpret_cast<Bytef*>(scratch);
            stream.avail_out = sizeof scratch;
            status = inflate(&stream, Z_NO_FLUSH);
        } while (status == Z_OK);
        if (status != Z_STREAM_END)
            state.SkipWithError("the payload did not inflate");
    }
    inflateEnd(&stream);
    state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(ZlibFloorInflateOnce)->ArgNames({"sparse"})->Arg(DENSE)->Arg(SPARSE)->Unit(benchmark::kMillisecond);
