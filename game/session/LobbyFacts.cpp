/*
 * Answers the session facts from the lobby's players' list and game settings, each method reading
 * one of the two shared objects at the moment it is called. A player id with no row, and a monster
 * entry outside the settings' list, get a fallback value instead of an error.
 */
#include "game/session/LobbyFacts.h"

#include "game/protocol/GameSettings.h"
#include "game/protocol/PlayersState.h"

namespace tolvek_network
{

namespace
{

// Returned by rowCharacter for a player id that has no row.
const int UNKNOWN_CHARACTER = -1;

} // namespace

LobbyFacts::LobbyFacts(boost::shared_ptr<const tolvek::PlayersState> players,
                       boost::shared_ptr<const tolvek::GameSettings> settings,
                       boost::shared_ptr<const SessionFacts> below)
    : LayeredSessionFacts(below), players(players), settings(settings)
{
}

std::string LobbyFacts::rowName(int playerId) const
{
    boost::shared_ptr<tolvek::PlayerInfo> row = players->getPlayer(playerId);
    // A missing row reads as an empty name.
    return row ? row->name : std::string();
}

int LobbyFacts::rowCharacter(int playerId) const
{
    boost::shared_ptr<tolvek::PlayerInfo> row = players->getPlayer(playerId);
    return row ? static_cast<int>(row->character) : UNKNOWN_CHARACTER;
}

int LobbyFacts::monsterPlayerIndex() const
{
    // -1 when the list has no monster player; the CharSelectionRequest check compares against this
    // value.
    return players->hasMonsterPlayer() ? static_cast<int>(players->getMonsterPlayerIndex()) : -1;
}

int LobbyFacts::listedMonsterType() const
{
    return players->monsterType;
}

bool LobbyFacts::isDeadSurvivor(int type) const
{
    return players->isDeadSurvivor(static_cast<tolvek::CharacterType>(type));
}

int LobbyFacts::characterSelectionMode() const
{
    return settings->characterSelectionMode;
}

int LobbyFacts::voiceChatMode() const
{
    return settings->voiceChatMode;
}

int LobbyFacts::gameMode() const
{
    return settings->gameMode;
}

bool LobbyFacts::monsterAllowed(int entry) const
{
    // Bounds come first, so entry -1, or entry 4 with four flags, reads false instead of indexing
    // past the vector.
    return entry >= 0 && entry < static_cast<int>(settings->allowedMonsters.size()) &&
           settings->allowedMonsters[entry];
}

} // namespace tolvek_network
