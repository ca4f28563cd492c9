#include "engine/network/network/SteamUdpConnectionHandler.h"

#include <exception>

#include "engine/core/boost_wrapper/Sleep.h"
#include "engine/core/steam/SteamSystem.h"

namespace network
{

SteamUdpConnectionHandler::SteamUdpConnectionHandler()
    : SteamUdpConnectionHandler(steam::SteamSystem::getInstance()->getApi())
{
}

SteamUdpConnectionHandler::SteamUdpConnectionHandler(boost::shared_ptr<steam::SteamApi> api) : api(api)
{
    sessionRequestCallback = api->registerSessionRequestCallback(
        [this](const steam::P2PSessionRequest& request) { onP2PSessionRequest(request); });
}

SteamUdpConnectionHandler::~SteamUdpConnectionHandler()
{
    stopReading();
    api->unregisterCallback(sessionRequestCallback);
}

void SteamUdpConnectionHandler::startReading()
{
    running = true;
    readThread.reset(new boost::thread([this] { readLoop(); }));
}

void SteamUdpConnectionHandler::stopReading()
{
    running = false;
    if (readThread && readThread->joinable())
        readThread->join();
}

void SteamUdpConnectionHandler::sendText(const std::string& text, steam::SteamId remote, bool reliable)
{
    api->sendP2PPacket(remote, text.data(), static_cast<std::uint32_t>(text.size()),
                       reliable ? steam::P2P_SEND_RELIABLE : steam::P2P_SEND_UNRELIABLE, CHANNEL);
}

void SteamUdpConnectionHandler::onP2PSessionRequest(const steam::P2PSessionRequest& request)
{
    // Anyone may open a session; what they send meets the game's address rules.
    api->acceptP2PSessionWithUser(request.remote);
}

void SteamUdpConnectionHandler::readLoop()
{
    if (!api->hasUser())
        return;
    std::vector<char> buffer(RECEIVE_BUFFER_SIZE);
    while (running)
    {
        boost_wrapper::sleep(POLL_PERIOD_MS, boost_wrapper::MILLISECONDS);
        drain(buffer);
    }
}

void SteamUdpConnectionHandler::drain(std::vector<char>& buffer)
{
    std::uint32_t available = 0;
    while (api->isP2PPacketAvailable(available, CHANNEL))
    {
        steam::SteamId sender;
        std::uint32_t size = 0;
        // A packet Steam offers but will not hand over waits for the next poll
        // rather than spin this one.
        if (!api->readP2PPacket(buffer.data(), static_cast<std::uint32_t>(buffer.size()), size, sender, CHANNEL))
            return;
        // Larger than any packet we send: it is taken off the channel and dropped.
        if (available > buffer.size() || size > buffer.size())
            continue;
        boost::shared_ptr<SteamUdpAddress> address(new SteamUdpAddress(sender));
        boost::shared_ptr<SteamUdpPacket> packet(new SteamUdpPacket(address));
        if (!packet->fromString(std::string(buffer.data(), size)))
            continue;
        try
        {
            onSteamPacket(packet);
        }
        catch (const std::exception&)
        {
            // A listener's failure with one packet must not end reading.
        }
    }
}

} // namespace network
