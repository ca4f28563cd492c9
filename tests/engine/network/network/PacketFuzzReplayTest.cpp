#include <cstdlib>
#include <fstream>
#include <iterator>

#include <boost/filesystem.hpp>
#include <gtest/gtest.h>

#include "PacketFuzzEntry.h"

namespace
{

void replay(const std::string& input)
{
    wire_test::fuzzPacket(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
}

} // namespace

// The fuzzer's seeds, every prefix of them and every byte of them flipped:
// nothing may crash, leak or throw.
TEST(PacketFuzzReplay, SeedsAndTheirDamageAreHandled)
{
    for (const std::string& seed : wire_test::packetSeeds())
    {
        for (std::size_t size = 0; size <= seed.size(); ++size)
            replay(seed.substr(0, size));
        for (std::size_t i = 1; i < seed.size(); ++i)
        {
            std::string damaged = seed;
            damaged[i] = static_cast<char>(damaged[i] ^ 0xFF);
            replay(damaged);
        }
    }
}

// Inputs the fuzzer found worth keeping, when any were saved.
TEST(PacketFuzzReplay, SavedInputsAreHandled)
{
    const char* data = std::getenv("OMBRIX_TEST_DATA");
    if (data == nullptr)
        GTEST_SKIP();
    const boost::filesystem::path folder = boost::filesystem::path(data) / "fuzz" / "packet";
    if (!boost::filesystem::is_directory(folder))
        GTEST_SKIP();
    for (const auto& entry : boost::filesystem::directory_iterator(folder))
    {
        std::ifstream file(entry.path().string(), std::ios::binary);
        replay(std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()));
    }
}
