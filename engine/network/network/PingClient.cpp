/*
 * Answers ping requests arriving over TCP or UDP by decoding the request and sending back a
 * response with its value. A request that fails to decode gets no answer. Over UDP the reply goes
 * to the sender's address, reliable only when the known-address test accepts it.
 */
#include "engine/network/network/PingClient.h"

#include "engine/network/network/PingRequest.h"
#include "engine/network/network/PingResponse.h"

namespace network
{

namespace
{

// The answer to a ping packet, or null for anything else.
boost::shared_ptr<PingResponse> answer(const Packet& packet)
{
    if (packet.label() != PingRequest::LABEL)
        return boost::shared_ptr<PingResponse>();
    boost::shared_ptr<PingRequest> request(new PingRequest());
    if (!packet.buildInto(request))
        return boost::shared_ptr<PingResponse>();
    return boost::shared_ptr<PingResponse>(new PingResponse(request));
}

} // namespace

void PingClient::setKnownAddressTest(AddressTest test)
{
    std::lock_guard<std::mutex> lock(testMutex);
    knownAddressTest = test;
}

bool PingClient::isKnown(boost::shared_ptr<UdpAddress> address) const
{
    // The test is copied under the lock and called outside it, so a slow test never blocks
    // setKnownAddressTest; an unset test counts as unknown.
    AddressTest test;
    {
        std::lock_guard<std::mutex> lock(testMutex);
        test = knownAddressTest;
    }
    return test && test(address);
}

void PingClient::onPacket(boost::shared_ptr<TcpPacket> packet)
{
    if (boost::shared_ptr<PingResponse> response = answer(*packet))
        TcpPacketObserver::send(response);
}

void PingClient::onPacket(boost::shared_ptr<UdpPacket> packet)
{
    if (boost::shared_ptr<PingResponse> response = answer(*packet))
    {
        boost::shared_ptr<UdpAddress> sender = packet->address();
        UdpPacketObserver::send(response, sender, isKnown(sender));
    }
}

} // namespace network
