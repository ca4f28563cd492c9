#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>
#include <boost/thread/thread.hpp>

#include "engine/core/steam/SteamApi.h"
#include "engine/network/network/SteamUdpAddress.h"
#include "engine/network/network/SteamUdpPacket.h"

namespace network
{

// Packets to and from Steam users over Steam's peer-to-peer networking. Steam
// itself delivers reliable sends, so packets here are never numbered. Every
// session a user opens is accepted; a read thread polls for packets.
class SteamUdpConnectionHandler
{
public:
    static constexpr std::uint32_t RECEIVE_BUFFER_SIZE = 16384;
    static constexpr int CHANNEL = 0;
    static constexpr float POLL_PERIOD_MS = 16.666666f;

    // Over the process's Steam service.
    SteamUdpConnectionHandler();
    explicit SteamUdpConnectionHandler(boost::shared_ptr<steam::SteamApi> api);
    virtual ~SteamUdpConnectionHandler();

    // Every packet read, on the read thread.
    virtual void onSteamPacket(boost::shared_ptr<SteamUdpPacket> packet) = 0;

    template <class T>
    void send(boost::shared_ptr<T> message, boost::shared_ptr<SteamUdpAddress> address, bool reliable);
    void onP2PSessionRequest(const steam::P2PSessionRequest& request);
    void readLoop();
    // Reads every packet waiting now; buffer is the read thread's own.
    void drain(std::vector<char>& buffer);

protected:
    void startReading();
    // Joins the read thread, so no packet is delivered after it returns.
    void stopReading();

private:
    void sendText(const std::string& text, steam::SteamId remote, bool reliable);

    boost::shared_ptr<steam::SteamApi> api;
    boost::shared_ptr<boost::thread> readThread;
    std::atomic<bool> running{false};
    int sessionRequestCallback = 0;
};

template <class T>
void SteamUdpConnectionHandler::send(boost::shared_ptr<T> message, boost::shared_ptr<SteamUdpAddress> address,
                                     bool reliable)
{
    if (!api->hasUser())
        return;
    boost::shared_ptr<SteamUdpPacket> packet(new SteamUdpPacket(address));
    packet->build(message);
    sendText(packet->toString(), address->getSteamId(), reliable);
}

} // namespace network
