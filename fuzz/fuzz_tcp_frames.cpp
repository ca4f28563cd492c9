// libFuzzer target: the master server's TCP stream cut into packet texts, once
// in one read and once in reads of 1 to 64 bytes; both must agree. See
// fuzz/CMakeLists.txt for the build. To run:
//   mkdir -p /tmp/tcp_corpus && OMBRIX_FUZZ_SEEDS=/tmp/tcp_corpus \
//     build/fuzz/fuzz/fuzz_tcp_frames /tmp/tcp_corpus -max_total_time=300
// OMBRIX_FUZZ_SEEDS names a folder that gets the seed streams before the run.
// network_tests replays the same seeds through the same entry in every build.

#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/network/network/TcpFrameFuzzEntry.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    const char* folder = std::getenv("OMBRIX_FUZZ_SEEDS");
    if (folder == nullptr)
        return 0;
    int number = 0;
    for (const std::string& seed : wire_test::tcpFrameSeeds())
        std::ofstream(std::string(folder) + "/tcp_seed" + std::to_string(number++), std::ios::binary) << seed;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (!wire_test::tcpFramesAgree(data, size))
        std::abort();
    return 0;
}
