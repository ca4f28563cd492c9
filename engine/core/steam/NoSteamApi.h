/*
 * Stands in when no Steam backend is chosen: init fails, there is no user, every query and send
 * returns false, and callbacks are neither stored nor called.
 */
#pragma once

#include "engine/core/steam/SteamApi.h"

namespace steam
{

// A machine without a Steam client: nothing starts, there is no user, and every
// call does nothing.
class NoSteamApi : public SteamApi
{
public:
    bool init() override { return false; }
    void shutdown() override {}
    void runCallbacks() override {}

    bool hasUser() const override { return false; }
    bool isLoggedOn() const override { return false; }
    // The default id holds 0, which isValid rejects.
    SteamId getSteamId() const override { return SteamId(); }
    // App id 0, where the local backend reports 1.
    std::uint32_t getAppId() const override { return 0; }

    // The local backend never issues handle 0, since its handles start at 1, and unregistering it
    // here does nothing.
    int registerStatsCallback(StatsCallback) override { return 0; }
    int registerSessionRequestCallback(SessionRequestCallback) override { return 0; }
    void unregisterCallback(int) override {}

    bool requestCurrentStats() override { return false; }
    bool getStat(const std::string&, std::int32_t&) override { return false; }
    bool getStat(const std::string&, float&) override { return false; }
    bool setStat(const std::string&, std::int32_t) override { return false; }
    bool setStat(const std::string&, float) override { return false; }
    bool updateAvgRateStat(const std::string&, float, double) override { return false; }
    bool getAchievement(const std::string&, bool&) override { return false; }
    bool setAchievement(const std::string&) override { return false; }
    bool storeStats() override { return false; }

    bool sendP2PPacket(SteamId, const void*, std::uint32_t, P2PSendType, int) override
    {
        return false;
    }
    // No packet is ever available, so a reader polling any channel finds nothing every time.
    bool isP2PPacketAvailable(std::uint32_t&, int) override { return false; }
    bool readP2PPacket(void*, std::uint32_t, std::uint32_t&, SteamId&, int) override
    {
        return false;
    }
    bool acceptP2PSessionWithUser(SteamId) override { return false; }
};

} // namespace steam
