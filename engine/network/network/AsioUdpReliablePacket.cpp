#include "engine/network/network/AsioUdpReliablePacket.h"

#include <map>
#include <mutex>

#include "engine/core/boost_wrapper/Random.h"
#include "engine/network/network/AsioUdpAddress.h"

namespace network
{

namespace
{

// One counter per destination. A counter shared by all destinations lets a
// receiver that gets only some of the ids see one come round while its repeat
// window still holds it, and drop the new packet as a repeat. Each starts at a
// random point so that a restarted copy does not reuse ids its peers remember.
std::mutex countersMutex;
std::map<boost::asio::ip::udp::endpoint, int> nextIds;

int takeNextId(const boost::asio::ip::udp::endpoint& destination)
{
    std::lock_guard<std::mutex> lock(countersMutex);
    auto found = nextIds.find(destination);
    if (found == nextIds.end())
        found = nextIds.emplace(destination, boost_wrapper::randomInt(0, AsioUdpReliablePacket::HIGHEST_ID)).first;
    const int id = found->second;
    found->second = AsioUdpReliablePacket::followingId(id);
    return id;
}

} // namespace

AsioUdpReliablePacket::AsioUdpReliablePacket(boost::shared_ptr<AsioUdpAddress> address, float timeToLive)
    : AsioUdpPacket(address), timeToLive(timeToLive)
{
    setId(takeNextId(address->getEndpoint()));
}

} // namespace network
