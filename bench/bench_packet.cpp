#include <string>

#include <benchmark/benchmark.h>
#include <boost/make_shared.hpp>

#include "bench/ZlibFloor.h"
#include "engine/network/network/AsioUdpPacket.h"
#include "engine/network/network/AsioUdpAddress.h"
#include "engine/network/network/Sendable.h"

namespace
{

// The size and shape of a character's state as the host sends it many times a second.
struct CharacterState : public network::Sendable
{
    int label() const override { return 13; }
    float position[3] = {12.5f, 0.0f, -3.25f};
    float orientation[4] = {1.0f, 0.0f, 0.0f, 0.0f};
    bool crouched = false, still = true, sprinting = false;
    float strafe = 0.0f, forward = 1.0f;
    int type = 2;

    template <class Archive>
    void serialize(Archive& archive, const unsigned int)
    {
        archive& position& orientation& crouched& still& sprinting& strafe& forward& type;
    }
};

} // namespace

// What a send and a receive cost: archive, deflate, text, parse, inflate, read.
static void BuildAndRebuildRecord(benchmark::State& state)
{
    auto record = boost::make_shared<CharacterState>();
    auto address = boost::make_shared<network::AsioUdpAddress>("127.0.0.1", 55444);
    for (auto _ : state)
    {
        network::AsioUdpPacket sent(address);
        sent.build(record);
        network::AsioUdpPacket received(address);
        received.fromString(sent.toString());
        auto copy = boost::make_shared<CharacterState>();
        benchmark::DoNotOptimize(received.buildInto(copy));
    }
}
BENCHMARK(BuildAndRebuildRecord);

// The floor: zlib deflating and inflating the same archive bytes on reused states.
static void ZlibFloorSameBytes(benchmark::State& state)
{
    std::string archive;
    network::serialize(CharacterState(), archive);
    ZlibFloor zlib;
    for (auto _ : state)
        benchmark::DoNotOptimize(zlib.deflateAndInflate(archive));
}
BENCHMARK(ZlibFloorSameBytes);
