#pragma once

#include <boost/shared_ptr.hpp>

#include "engine/network/network/TcpPacket.h"
#include "engine/network/network/UdpPacket.h"
#include "game/session/Sender.h"

namespace tolvek_network
{

// Receives the messages of the master server and of the other players' copies,
// on the main thread. A peer packet reaches it only after the game client's
// rules accepted it, with the sender they established. The client tells its
// observers in the order of the places they were registered at.
class NetworkObserver
{
public:
    explicit NetworkObserver(bool sessionOnly) : sessionOnly(sessionOnly) {}

    virtual void onMasterPacket(boost::shared_ptr<network::TcpPacket> /*packet*/) {}
    virtual void onPeerPacket(boost::shared_ptr<network::UdpPacket> /*packet*/, const Sender& /*sender*/) {}
    // The TCP connection to the master server is gone, after the packets it
    // brought before it went.
    virtual void onMasterDisconnected() {}
    virtual ~NetworkObserver() = default;

    // Such an observer hears nothing while this copy is in no session.
    bool isSessionOnly() const { return sessionOnly; }

private:
    bool sessionOnly;
};

} // namespace tolvek_network
