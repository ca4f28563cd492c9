#pragma once

#include <functional>
#include <mutex>

#include <boost/shared_ptr.hpp>

#include "engine/network/network/TcpPacketObserver.h"
#include "engine/network/network/UdpPacketObserver.h"

namespace network
{

// Answers every ping with its value, over the transport it came by. Over UDP
// the answer is reliable only toward an address this copy knows (the master
// server, the host, an admitted peer): a forged source gets one plain answer,
// never thirty seconds of resends.
class PingClient : public TcpPacketObserver, public UdpPacketObserver
{
public:
    typedef std::function<bool(boost::shared_ptr<UdpAddress>)> AddressTest;

    PingClient() = default;

    // Who counts as known; until set, nobody does.
    void setKnownAddressTest(AddressTest test);

    void onPacket(boost::shared_ptr<TcpPacket> packet) override;
    void onPacket(boost::shared_ptr<UdpPacket> packet) override;

private:
    bool isKnown(boost::shared_ptr<UdpAddress> address) const;

    mutable std::mutex testMutex;
    AddressTest knownAddressTest;
};

} // namespace network
