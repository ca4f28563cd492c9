// libFuzzer target: archive bytes read as each record of the message
// catalogue, checked, built into a packet and read back. Build it with clang
// in a tree of its own, for example:
//   CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DOMBRIX_SANITIZE=ON -DOMBRIX_BENCH=OFF \
//     -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link && cmake --build build/fuzz --target fuzz_messages
//   mkdir -p corpus && OMBRIX_FUZZ_SEEDS=corpus build/fuzz/fuzz/fuzz_messages corpus -rss_limit_mb=512
// OMBRIX_FUZZ_SEEDS names a folder that gets the seeds before the run;
// session_tests replays the same seeds through the same entry in every build.

#include <cstdlib>
#include <fstream>
#include <string>

#include "game/session/messages/MessageFuzzEntry.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    const char* folder = std::getenv("OMBRIX_FUZZ_SEEDS");
    if (folder == nullptr)
        return 0;
    int number = 0;
    for (const std::string& seed : message_fuzz::messageSeeds())
        std::ofstream(std::string(folder) + "/message" + std::to_string(number++), std::ios::binary) << seed;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return message_fuzz::fuzzMessage(data, size);
}
