#include <string>

#include <benchmark/benchmark.h>

#include "bench/ZlibFloor.h"
#include "engine/core/boost_wrapper/Compression.h"

// A payload the size of a typical character-state record.
static std::string record()
{
    std::string bytes;
    for (int i = 0; i < 120; ++i)
        bytes.push_back(static_cast<char>(i % 17 == 0 ? i : i % 5));
    return bytes;
}

static void CompressDecompressRecord(benchmark::State& state)
{
    const std::string input = record();
    for (auto _ : state)
    {
        std::string packed, unpacked;
        boost_wrapper::compress(input, packed, 9);
        boost_wrapper::decompress(packed, unpacked);
        benchmark::DoNotOptimize(unpacked);
    }
}
BENCHMARK(CompressDecompressRecord);

// The floor: zlib on the same bytes, its states reused as ours are.
static void ZlibFloorRecord(benchmark::State& state)
{
    const std::string input = record();
    ZlibFloor zlib;
    for (auto _ : state)
        benchmark::DoNotOptimize(zlib.deflateAndInflate(input));
}
BENCHMARK(ZlibFloorRecord);
