/*
 * Keeps the player's statistics and achievements in step with Steam through a SteamApi backend.
 * Construction registers the stats callback. When the backend initialises, it also records the app
 * id, starts a thread that pumps Steam's callbacks and asks for the current stats. Names must be
 * registered with addStat and addAchievement. Their values arrive through onUserStatsReceived on
 * the callback thread, and until that answer comes setStat, setAchievement and storeStats return
 * false. registryMutex guards both maps between that thread and callers.
 */
#include "engine/core/steam/SteamSystem.h"

#include "engine/core/boost_wrapper/Sleep.h"

namespace steam
{

namespace
{

// 1000 divided by 60, so callbacks run about sixty times a second.
const float CALLBACK_PERIOD_MS = 16.666666f;

} // namespace

SteamSystem::SteamSystem() : SteamSystem(SteamApi::fromEnvironment())
{
}

SteamSystem::SteamSystem(boost::shared_ptr<SteamApi> api) : api(api)
{
    statsCallback = api->registerStatsCallback(
        [this](const UserStatsReceived& notification) { onUserStatsReceived(notification); });
    // Without a working backend no thread starts and no stats are requested, so canStore stays
    // false.
    if (!api->init())
        return;
    start();
}

void SteamSystem::start()
{
    // Known before the callback thread may compare notifications with it.
    appId = api->getAppId();
    // Set before the thread starts, because the loop tests it first and would otherwise exit at
    // once.
    running = true;
    callbackThread = std::thread(&SteamSystem::callbackLoop, this);
    // Requested after the thread runs, since the answer is only delivered through runCallbacks.
    requestStats();
}

SteamSystem::~SteamSystem()
{
    // The thread is stopped first so that no callback writes into the maps while they are stored
    // below.
    running = false;
    if (callbackThread.joinable())
        callbackThread.join();
    // Stored while the backend is still up; shutdown and unregistering come only after.
    storeStats();
    api->shutdown();
    api->unregisterCallback(statsCallback);
}

void SteamSystem::callbackLoop()
{
    // With no Steam user the thread clears running and ends, so the destructor's join returns at
    // once.
    if (!api->hasUser())
    {
        running = false;
        return;
    }
    while (running)
    {
        // Sleeping before each pump means a cleared running flag is noticed within one period.
        boost_wrapper::sleep(CALLBACK_PERIOD_MS, boost_wrapper::MILLISECONDS);
        if (!api->hasUser())
        {
            running = false;
            return;
        }
        api->runCallbacks();
    }
}

bool SteamSystem::hasUser() const
{
    return api->hasUser();
}

void SteamSystem::requestStats()
{
    if (!api->hasUser() || !api->isLoggedOn())
        return;
    // Nothing is written until this answer has read every name registered so
    // far: an earlier answer may have come before some of them were known.
    statsReceived = false;
    api->requestCurrentStats();
}

SteamId SteamSystem::getSteamId() const
{
    return api->hasUser() ? api->getSteamId() : SteamId();
}

void SteamSystem::addStat(const std::string& name, int type)
{
    std::lock_guard<std::mutex> lock(registryMutex);
    stats[name] = boost::shared_ptr<SteamStat>(new SteamStat(type));
}

void SteamSystem::addAchievement(const std::string& name)
{
    std::lock_guard<std::mutex> lock(registryMutex);
    achievements[name] = false;
}

int SteamSystem::getStat(const std::string& name) const
{
    std::lock_guard<std::mutex> lock(registryMutex);
    auto stat = stats.get(name);
    // An unregistered name reads as 0, the same as a stored zero.
    if (!stat)
        return 0;
    switch (stat->type)
    {
    case SteamStat::INT:
        return stat->intValue;
    case SteamStat::FLOAT:
    case SteamStat::AVERAGE_RATE:
        // Truncated toward zero, so a value of 2.9 reads as 2.
        return static_cast<int>(stat->floatValue);
    default:
        return -1;
    }
}

bool SteamSystem::canStore() const
{
    return api->hasUser() && statsReceived;
}

bool SteamSystem::setStat(const std::string& name, int value)
{
    std::lock_guard<std::mutex> lock(registryMutex);
    auto stat = stats.get(name);
    // Average-rate stats only change through the rate update in storeStatLocked, never by a plain
    // value.
    if (!canStore() || !stat || stat->type == SteamStat::AVERAGE_RATE)
        return false;
    if (stat->type == SteamStat::INT)
        stat->intValue = value;
    else
        stat->floatValue = static_cast<float>(value);
    storeStatLocked(name, *stat);
    // The backend's storeStats commits, so a single change is sent at once.
    return api->storeStats();
}

bool SteamSystem::isAchievementSet(const std::string& name) const
{
    std::lock_guard<std::mutex> lock(registryMutex);
    auto it = achievements.find(name);
    return it != achievements.end() && it->second;
}

bool SteamSystem::setAchievement(const std::string& name)
{
    std::lock_guard<std::mutex> lock(registryMutex);
    auto it = achievements.find(name);
    if (!canStore() || it == achievements.end())
        return false;
    it->second = true;
    api->setAchievement(name);
    return api->storeStats();
}

void SteamSystem::storeStat(const std::string& name)
{
    std::lock_guard<std::mutex> lock(registryMutex);
    // Only hands the value to the backend; it is committed by a later call to api->storeStats.
    if (auto stat = stats.get(name))
        storeStatLocked(name, *stat);
}

// The caller holds registryMutex. For an average rate the backend works out the new average, and
// that average is read back into floatValue so that getStat reports it.
void SteamSystem::storeStatLocked(const std::string& name, SteamStat& stat)
{
    switch (stat.type)
    {
    case SteamStat::INT:
        api->setStat(name, stat.intValue);
        break;
    case SteamStat::FLOAT:
        api->setStat(name, stat.floatValue);
        break;
    case SteamStat::AVERAGE_RATE:
        api->updateAvgRateStat(name, stat.rateCount, static_cast<double>(stat.rateLength));
        api->getStat(name, stat.floatValue);
        break;
    }
}

bool SteamSystem::storeStats()
{
    std::lock_guard<std::mutex> lock(registryMutex);
    // With no stats registered nothing is sent, unlocked achievements included.
    if (!canStore() || stats.empty())
        return false;
    for (auto& entry : stats)
        storeStatLocked(entry.first, *entry.second);
    // Unlocked achievements are sent again on every store; locked ones are never cleared from
    // here.
    for (const auto& entry : achievements)
        if (entry.second)
            api->setAchievement(entry.first);
    return api->storeStats();
}

void SteamSystem::onUserStatsReceived(const UserStatsReceived& notification)
{
    // The game id is the 32-bit application id widened with its sign.
    const std::uint64_t gameId =
        static_cast<std::uint64_t>(static_cast<std::int64_t>(static_cast<std::int32_t>(appId)));
    // Answers for another game or for a failed request leave statsReceived unchanged. Example of
    // the widening: an app id of 2147483648 becomes 18446744071562067968.
    if (notification.gameId != gameId || notification.result != RESULT_OK)
        return;
    // The lock is taken only after filtering, so ignored answers never wait on a caller.
    std::lock_guard<std::mutex> lock(registryMutex);
    for (auto& entry : stats)
    {
        // Average-rate stats are read as floats, like FLOAT ones.
        if (entry.second->type == SteamStat::INT)
            api->getStat(entry.first, entry.second->intValue);
        else
            api->getStat(entry.first, entry.second->floatValue);
    }
    for (auto& entry : achievements)
        api->getAchievement(entry.first, entry.second);
    // Set last, after every value is loaded, so that a write allowed by canStore never sends stale
    // values.
    statsReceived = true;
}

} // namespace steam
