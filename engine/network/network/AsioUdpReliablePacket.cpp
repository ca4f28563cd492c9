#include "engine/network/network/AsioUdpReliablePacket.h"

#include <atomic>

#include "engine/core/boost_wrapper/Random.h"

namespace network
{

namespace
{

// One counter for the whole process, starting at a random point so that a
// restarted copy does not reuse the ids its peers still remember.
std::atomic<int> nextId{boost_wrapper::randomInt(0, AsioUdpReliablePacket::HIGHEST_ID)};

int takeNextId()
{
    int id = nextId.load();
    while (!nextId.compare_exchange_weak(id, AsioUdpReliablePacket::followingId(id)))
    {
    }
    return id;
}

} // namespace

AsioUdpReliablePacket::AsioUdpReliablePacket(boost::shared_ptr<AsioUdpAddress> address, float timeToLive)
    : AsioUdpPacket(address), timeToLive(timeToLive)
{
    setId(takeNextId());
}

} // namespace network
