// libFuzzer target: packet texts from anywhere, parsed and rebuilt as a
// receiver would. Build it with clang in a tree of its own, for example:
//   CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DOMBRIX_SANITIZE=ON \
//     -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link && cmake --build build/fuzz --target fuzz_packet
//   OMBRIX_FUZZ_SEEDS=corpus build/fuzz/engine/network/fuzz_packet corpus -rss_limit_mb=512
// OMBRIX_FUZZ_SEEDS names a folder that gets the seed packets before the run.
// network_tests replays the same seeds through the same entry in every build.

#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/network/network/PacketFuzzEntry.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    const char* folder = std::getenv("OMBRIX_FUZZ_SEEDS");
    if (folder == nullptr)
        return 0;
    int number = 0;
    for (const std::string& seed : wire_test::packetSeeds())
        std::ofstream(std::string(folder) + "/seed" + std::to_string(number++), std::ios::binary) << seed;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return wire_test::fuzzPacket(data, size);
}
