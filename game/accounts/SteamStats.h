#pragma once

#include <string>

#include <boost/shared_ptr.hpp>

#include "game/rules/KillStatistics.h"

namespace steam
{
class SteamSystem;
}

namespace tolvek
{

// Registers the game's statistics and achievements with the process-wide
// Steam service, then asks Steam again for their stored values: an answer that
// came before the names were known read none of them.
void registerSteamStats();
void registerSteamStats(steam::SteamSystem& steam);

// Reads the statistic and writes it back one higher.
void addOneTo(steam::SteamSystem& steam, const std::string& stat);

// The monster player's kills: every kill counts, each survivor's first kill
// ever also counts as a character killed and awards the survivor's name.
class SteamKillStatistics : public KillStatistics
{
public:
    explicit SteamKillStatistics(boost::shared_ptr<steam::SteamSystem> steam);

    void recordKillStats(CharacterType victim) override;

private:
    boost::shared_ptr<steam::SteamSystem> steam;
};

} // namespace tolvek
