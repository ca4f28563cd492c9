#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include <boost/shared_ptr.hpp>

#include "engine/core/steam/SteamId.h"

namespace steam
{

// The Steam client's notifications that the game listens to.
struct UserStatsReceived
{
    std::uint64_t gameId;
    int result; // 1 is success
};

struct P2PSessionRequest
{
    SteamId remote;
};

enum P2PSendType
{
    P2P_SEND_UNRELIABLE = 0,
    P2P_SEND_RELIABLE = 2
};

const int RESULT_OK = 1;

// What the game asks of the Steam client. There is no Steam here: the default
// backend behaves as a machine without a Steam client, and a local backend lets
// processes on this machine play Steam users to each other (tests, local play).
class SteamApi
{
public:
    typedef std::function<void(const UserStatsReceived&)> StatsCallback;
    typedef std::function<void(const P2PSessionRequest&)> SessionRequestCallback;

    virtual ~SteamApi() = default;

    // The backend the environment names: OMBRIX_STEAM_LOCAL=<folder> with
    // OMBRIX_STEAM_USER=<account id> picks the local backend, anything else none.
    static boost::shared_ptr<SteamApi> fromEnvironment();

    virtual bool init() = 0;
    virtual void shutdown() = 0;
    // Delivers queued notifications to the registered callbacks, on the caller's thread.
    virtual void runCallbacks() = 0;

    virtual bool hasUser() const = 0;
    virtual bool isLoggedOn() const = 0;
    virtual SteamId getSteamId() const = 0;
    virtual std::uint32_t getAppId() const = 0;

    // Registration returns a handle for unregistering; callbacks run in runCallbacks.
    virtual int registerStatsCallback(StatsCallback callback) = 0;
    virtual int registerSessionRequestCallback(SessionRequestCallback callback) = 0;
    virtual void unregisterCallback(int handle) = 0;

    virtual bool requestCurrentStats() = 0;
    virtual bool getStat(const std::string& name, std::int32_t& value) = 0;
    virtual bool getStat(const std::string& name, float& value) = 0;
    virtual bool setStat(const std::string& name, std::int32_t value) = 0;
    virtual bool setStat(const std::string& name, float value) = 0;
    virtual bool updateAvgRateStat(const std::string& name, float count, double length) = 0;
    virtual bool getAchievement(const std::string& name, bool& achieved) = 0;
    virtual bool setAchievement(const std::string& name) = 0;
    virtual bool storeStats() = 0;

    virtual bool sendP2PPacket(SteamId remote, const void* data, std::uint32_t size,
                               P2PSendType type, int channel) = 0;
    virtual bool isP2PPacketAvailable(std::uint32_t& size, int channel) = 0;
    virtual bool readP2PPacket(void* buffer, std::uint32_t capacity, std::uint32_t& size,
                               SteamId& sender, int channel) = 0;
    virtual bool acceptP2PSessionWithUser(SteamId remote) = 0;
};

} // namespace steam
