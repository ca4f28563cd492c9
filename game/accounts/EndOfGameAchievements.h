#pragma once

#include <string>
#include <vector>

#include "game/protocol/CharacterType.h"
#include "game/protocol/EndGame.h"
#include "game/protocol/GameSettings.h"

namespace steam
{
class SteamSystem;
}

namespace tolvek
{

// What the end-of-game awards read of the game that just ended.
struct EndOfGame
{
    std::string stageName;
    // NO_CHARACTER without a player entry.
    CharacterType localCharacter = NO_CHARACTER;
    // What Life mode left in the players' state; -1 when not counted.
    int livesLeft = -1;
    GameModeKind gameMode = NORMAL_MODE;
    std::vector<CharacterType> deadSurvivors;
    // Players with a survivor character.
    int survivorPlayers = 0;
};

// The winning side's statistics and achievements on the copy of one of its
// players: a win, the stage's achievement, and the survivors' or the monster's
// own achievements. Nothing without a Steam user.
void awardEndOfGameAchievements(steam::SteamSystem& steam, const EndOfGame& game, GameResult result);

} // namespace tolvek
