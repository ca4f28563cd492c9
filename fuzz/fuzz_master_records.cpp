// libFuzzer target: packets with the master server's records, rebuilt and used as the client would.
// Build and run it as fuzz/CMakeLists.txt says. OMBRIX_FUZZ_SEEDS names a
// folder that gets the seeds before the run; the tests replay the same seeds
// through the same entry in every build.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/network/game_network/MasterRecordFuzzEntry.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    const char* folder = std::getenv("OMBRIX_FUZZ_SEEDS");
    if (folder == nullptr)
        return 0;
    int number = 0;
    for (const std::string& seed : wire_test::masterRecordSeeds())
        std::ofstream(std::string(folder) + "/seed" + std::to_string(number++), std::ios::binary) << seed;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return wire_test::fuzzMasterRecord(data, size);
}
