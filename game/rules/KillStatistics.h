#pragma once

#include "game/protocol/CharacterType.h"

namespace tolvek
{

// Counts a kill in the monster player's statistics; called only on that
// player's own copy.
class KillStatistics
{
public:
    virtual ~KillStatistics() = default;
    virtual void recordKillStats(CharacterType victim) = 0;
};

struct NoKillStatistics : KillStatistics
{
    void recordKillStats(CharacterType) override {}
};

} // namespace tolvek
