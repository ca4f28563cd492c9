#pragma once

#include <atomic>

#include <boost/shared_ptr.hpp>

#include "engine/network/network/TcpPacket.h"

namespace network
{

// The stream to the master server, as its senders see it: a record goes out
// as one framed packet. The stream itself (socket, reading, closing) belongs
// to the class that implements sendPacket.
class TcpConnection
{
public:
    virtual ~TcpConnection() = default;

    // Throws the packet's build errors; nothing is sent then.
    template <class T>
    void send(boost::shared_ptr<T> record)
    {
        boost::shared_ptr<TcpPacket> packet(new TcpPacket());
        packet->build(record);
        sendPacket(packet);
    }
    virtual void sendPacket(boost::shared_ptr<TcpPacket> packet) = 0;

    // The id the master server's greeting gives; -1 until then.
    void setId(int value) { id = value; }
    int getId() const { return id; }

private:
    std::atomic<int> id{-1};
};

} // namespace network
