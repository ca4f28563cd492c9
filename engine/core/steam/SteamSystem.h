#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>

#include <boost/shared_ptr.hpp>
#include <boost/unordered_map.hpp>

#include "engine/core/steam/SteamId.h"
#include "engine/core/steam/SteamApi.h"
#include "engine/core/steam/SteamStat.h"
#include "engine/core/utils/PointerMap.h"
#include "engine/core/utils/Singleton.h"

namespace steam
{

// The player's Steam identity and progress: runs Steam's callbacks on a thread
// of its own and keeps the named statistics and achievements.
class SteamSystem : public utils::Singleton<SteamSystem>
{
public:
    // The backend the environment names (none, unless a local one is set up).
    SteamSystem();
    explicit SteamSystem(boost::shared_ptr<SteamApi> api);
    virtual ~SteamSystem();

    bool hasUser() const;
    void requestStats();
    // An invalid (all-zero) id when there is no Steam user.
    SteamId getSteamId() const;

    void addStat(const std::string& name, int type);
    void addAchievement(const std::string& name);

    int getStat(const std::string& name) const;
    bool setStat(const std::string& name, int value);
    bool isAchievementSet(const std::string& name) const;
    bool setAchievement(const std::string& name);
    void storeStat(const std::string& name);
    bool storeStats();

    void onUserStatsReceived(const UserStatsReceived& notification);

    // Steam's peer-to-peer networking and callbacks, for the transport.
    boost::shared_ptr<SteamApi> getApi() const { return api; }

private:
    void start();
    void callbackLoop();
    bool canStore() const;
    void storeStatLocked(const std::string& name, SteamStat& stat);

    boost::shared_ptr<SteamApi> api;
    std::thread callbackThread;
    std::atomic<bool> running{false};
    // The callback thread writes values while the main thread reads and sets them.
    mutable std::mutex registryMutex;
    utils::PointerMap<std::string, SteamStat> stats;
    boost::unordered_map<std::string, bool> achievements;
    std::atomic<bool> statsReceived{false};
    std::uint32_t appId = 0;
    int statsCallback = 0;
};

} // namespace steam
