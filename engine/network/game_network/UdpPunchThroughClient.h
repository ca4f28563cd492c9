#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include <boost/shared_ptr.hpp>
#include <boost/signals2/signal.hpp>
#include <boost/thread/mutex.hpp>
#include <boost/thread/thread.hpp>

#include "engine/core/steam/SteamSystem.h"
#include "engine/core/utils/IntPointerMap.h"
#include "engine/network/game_network/UdpPunchThrough.h"
#include "engine/network/game_network/UserInfo.h"
#include "engine/network/network/TcpPacketObserver.h"
#include "engine/network/network/UdpPacketObserver.h"

namespace game_network
{

// Opens plain-UDP paths to other players with the master server's help: it
// punches toward each user the master server describes, remembers where each
// was reached, and falls back to the user's Steam id when no path opens.
class UdpPunchThroughClient : public network::TcpPacketObserver, public network::UdpPacketObserver
{
public:
    typedef boost::signals2::signal<void(std::int32_t, boost::shared_ptr<network::UdpAddress>)> Signal;

    static constexpr float TICK_MS = 50.0f;
    static constexpr float STEP = 0.05f;

    // Over the process's Steam service.
    UdpPunchThroughClient();
    explicit UdpPunchThroughClient(boost::shared_ptr<steam::SteamSystem> steamSystem);
    ~UdpPunchThroughClient() override;

    // Asks the master server to introduce this player and that user to each other.
    void requestPunchThrough(std::int32_t userId);
    void connectSucceeded(const Signal::slot_type& slot);
    void connectFailed(const Signal::slot_type& slot);

    void onPacket(boost::shared_ptr<network::TcpPacket> packet) override;
    void onPacket(boost::shared_ptr<network::UdpPacket> packet) override;

private:
    void startPunchThrough(boost::shared_ptr<UserInfo> info);
    void completePunchThrough(std::int32_t userId, boost::shared_ptr<network::UdpAddress> address);
    void answerRequest(std::int32_t userId, boost::shared_ptr<network::UdpAddress> sender);
    bool isKnownAt(std::int32_t userId, boost::shared_ptr<network::UdpAddress> address);
    boost::shared_ptr<UdpPunchThrough> punchToward(std::int32_t userId);
    void giveUp(std::int32_t userId, const boost::shared_ptr<UdpPunchThrough>& punch);
    std::int32_t ownUserId() const;
    void run();

    std::string externalIp; // the TCP thread's alone
    utils::IntPointerMap<network::UdpAddress> knownAddresses;
    utils::IntPointerMap<UdpPunchThrough> pendingPunches;
    // Punches that gave up unanswered: the user's late requests or answers
    // still complete them. Under the pending punches' mutex.
    utils::IntPointerMap<UdpPunchThrough> unansweredPunches;
    Signal succeeded;
    Signal failed;
    boost::shared_ptr<boost::timed_mutex> knownAddressesMutex;
    boost::shared_ptr<boost::timed_mutex> pendingPunchesMutex;
    boost::shared_ptr<steam::SteamSystem> steamSystem;
    std::atomic<bool> running{true};
    boost::shared_ptr<boost::thread> thread;
};

} // namespace game_network
