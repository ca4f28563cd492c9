#pragma once

#include <array>

#include "game/protocol/GameSettings.h"
#include "game/protocol/PlayersState.h"

namespace tolvek
{

// The eight character buttons, codes 0 to 7, enabled or not.
typedef std::array<bool, 8> CharacterButtonStates;

// Which characters the local player may still pick: free ones, allowed
// monster kinds, no second monster player, no fifth survivor, and in a
// running game no dead survivor and only the monster the computer plays.
CharacterButtonStates enabledCharacterButtons(const PlayersState& players, const GameSettings& settings,
                                              int localPlayerId, bool inGame);

// Whether the host grants the requester's row that character. The requester
// is the admitted sender, whatever id the request names.
bool grantsCharacter(const PlayersState& players, const GameSettings& settings, int requester, int code,
                     bool inGame);

} // namespace tolvek
