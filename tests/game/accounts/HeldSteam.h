#pragma once

// The local Steam stand-in in a temporary folder, whose answers to a stats
// request arrive only when the test delivers them, and the "<id>.stats" file
// it stores, read back.

#include <fstream>
#include <map>
#include <string>

#include <boost/filesystem.hpp>
#include <boost/make_shared.hpp>

#include "engine/core/steam/LocalSteamApi.h"
#include "engine/core/steam/SteamSystem.h"
#include "game/accounts/SteamStats.h"

namespace held_steam
{

class HeldSteamApi : public steam::LocalSteamApi
{
public:
    HeldSteamApi(const std::string& folder, std::uint32_t account, bool user)
        : LocalSteamApi(folder, account), user(user)
    {
    }

    bool init() override { return user && LocalSteamApi::init(); }
    // The Steam service's own thread delivers nothing.
    void runCallbacks() override {}
    void deliver() { LocalSteamApi::runCallbacks(); }

private:
    const bool user;
};

class HeldSteam
{
public:
    static constexpr std::uint32_t ACCOUNT = 31;

    // Stored: lines of a ".stats" file already there, e.g. "int games_won 57".
    explicit HeldSteam(bool user = true, const std::string& stored = "")
        : folder(boost::filesystem::temp_directory_path() / boost::filesystem::unique_path("ombrix-steam-%%%%%%%%"))
    {
        boost::filesystem::create_directories(folder);
        if (!stored.empty())
            std::ofstream(file().string()) << stored;
        api = boost::make_shared<HeldSteamApi>(folder.string(), ACCOUNT, user);
        system = boost::make_shared<steam::SteamSystem>(api);
    }

    ~HeldSteam()
    {
        system.reset();
        api.reset();
        boost::filesystem::remove_all(folder);
    }

    // Registered, and Steam's answer in.
    void ready()
    {
        tolvek::registerSteamStats(*system);
        api->deliver();
    }

    boost::filesystem::path file() const { return folder / (std::to_string(ACCOUNT) + ".stats"); }
    bool written() const { return boost::filesystem::exists(file()); }
    int stat(const std::string& name) const
    {
        const auto values = steam::LocalSteamApi::readStoredStats(folder.string(), ACCOUNT);
        const auto found = values.find("int " + name);
        return found == values.end() ? 0 : std::stoi(found->second);
    }
    bool achieved(const std::string& name) const
    {
        const auto values = steam::LocalSteamApi::readStoredStats(folder.string(), ACCOUNT);
        const auto found = values.find("achievement " + name);
        return found != values.end() && found->second == "1";
    }

    const boost::filesystem::path folder;
    boost::shared_ptr<HeldSteamApi> api;
    boost::shared_ptr<steam::SteamSystem> system;
};

} // namespace held_steam
