#pragma once

#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include <sys/un.h>

#include "engine/core/steam/SteamApi.h"

namespace steam
{

// Plays a logged-on Steam user for processes on this machine. Each user owns a
// datagram socket "<account id>.sock" in a shared folder, through which
// peer-to-peer packets travel; packets from a user whose session was not yet
// accepted wait behind a session request, as with Steam. Statistics and
// achievements are stored in "<account id>.stats" in the same folder.
class LocalSteamApi : public SteamApi
{
public:
    static const std::uint32_t APP_ID = 1;

    // The Steam id a local user of that account plays.
    static SteamId userId(std::uint32_t accountId);

    LocalSteamApi(const std::string& folder, std::uint32_t accountId);
    ~LocalSteamApi() override;

    bool init() override;
    void shutdown() override;
    void runCallbacks() override;

    bool hasUser() const override;
    bool isLoggedOn() const override { return hasUser(); }
    SteamId getSteamId() const override;
    std::uint32_t getAppId() const override { return APP_ID; }

    int registerStatsCallback(StatsCallback callback) override;
    int registerSessionRequestCallback(SessionRequestCallback callback) override;
    void unregisterCallback(int handle) override;

    bool requestCurrentStats() override;
    bool getStat(const std::string& name, std::int32_t& value) override;
    bool getStat(const std::string& name, float& value) override;
    bool setStat(const std::string& name, std::int32_t value) override;
    bool setStat(const std::string& name, float value) override;
    bool updateAvgRateStat(const std::string& name, float count, double length) override;
    bool getAchievement(const std::string& name, bool& achieved) override;
    bool setAchievement(const std::string& name) override;
    bool storeStats() override;

    bool sendP2PPacket(SteamId remote, const void* data, std::uint32_t size, P2PSendType type,
                       int channel) override;
    bool isP2PPacketAvailable(std::uint32_t& size, int channel) override;
    bool readP2PPacket(void* buffer, std::uint32_t capacity, std::uint32_t& size, SteamId& sender,
                       int channel) override;
    bool acceptP2PSessionWithUser(SteamId remote) override;

    // Statistics as last stored by the user of that account, for tests.
    static std::map<std::string, std::string> readStoredStats(const std::string& folder,
                                                              std::uint32_t accountId);

private:
    struct Incoming
    {
        std::uint64_t sender;
        int channel;
        std::string bytes;
    };
    struct Stat
    {
        bool isFloat = false;
        std::int32_t intValue = 0;
        float floatValue = 0;
        double rateCount = 0;
        double rateLength = 0;
    };

    std::string socketPath(std::uint32_t accountId) const;
    std::string statsPath() const;
    void receivePending();
    bool sendDatagram(const std::string& datagram, const sockaddr_un& address, P2PSendType type);
    std::deque<Incoming>::iterator findReadable(int channel);
    void loadStats();

    const std::string folder;
    const std::uint32_t accountId;

    // Held while callbacks run, so that none runs after its unregistering returns.
    std::recursive_mutex callbackMutex;
    mutable std::mutex mutex;
    int socket = -1;
    int nextHandle = 1;
    std::map<int, StatsCallback> statsCallbacks;
    std::map<int, SessionRequestCallback> sessionCallbacks;
    std::vector<UserStatsReceived> pendingStats;
    std::vector<P2PSessionRequest> pendingRequests;
    std::set<std::uint64_t> acceptedUsers;
    std::set<std::uint64_t> requestedUsers;
    std::deque<Incoming> incoming;
    std::map<std::string, Stat> stats;
    std::map<std::string, bool> achievements;
};

} // namespace steam
