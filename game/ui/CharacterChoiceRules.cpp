/*
 * Holds the character rules shared by the selection window and the host: which of the eight
 * buttons the local player may press, and whether a requested code is granted. Codes 0 to 3 take
 * the survivor buttons and 4 to 7 the monster buttons, and a monster code's allowance is read from
 * allowedMonsters at code minus 4. Both functions read only the players' list and the settings; a
 * running game adds the dead-survivor and computer-monster rules.
 */
#include "game/ui/CharacterChoiceRules.h"

namespace tolvek
{

namespace
{

const int FIRST_MONSTER = 4;
const int MAX_SURVIVOR_PLAYERS = 4;

bool monsterAllowed(const GameSettings& settings, int code)
{
    // A code below 4 wraps to a very large size_t and fails the size test; code 2, for instance,
    // is never reported as an allowed monster.
    const std::size_t entry = static_cast<std::size_t>(code - FIRST_MONSTER);
    return entry < settings.allowedMonsters.size() && settings.allowedMonsters[entry];
}

void setMonsters(CharacterButtonStates& states, bool enabled)
{
    for (int code = FIRST_MONSTER; code <= 7; ++code)
        states[code] = enabled;
}

void setButton(CharacterButtonStates& states, int code, bool enabled)
{
    // Codes outside 0 to 7 are ignored, so a row's character can be passed in whatever value it
    // holds.
    if (code >= 0 && code <= 7)
        states[code] = enabled;
}

void enableAllowedMonsters(CharacterButtonStates& states, const GameSettings& settings)
{
    for (int code = FIRST_MONSTER; code <= 7; ++code)
        if (monsterAllowed(settings, code))
            states[code] = true;
}

} // namespace

CharacterButtonStates enabledCharacterButtons(const PlayersState& players, const GameSettings& settings,
                                              int localPlayerId, bool inGame)
{
    CharacterButtonStates states = {};
    boost::shared_ptr<PlayerInfo> own = players.getPlayer(localPlayerId);
    // With no row for the local player, or with all-random selection, every button stays disabled.
    if (!own || settings.characterSelectionMode == ALL_RANDOM)
        return states;
    const int mine = own->character;
    for (int code = 0; code < FIRST_MONSTER; ++code)
        states[code] = true;
    enableAllowedMonsters(states, settings);
    // Every character held by any row, the local player's own included, is disabled.
    for (const boost::shared_ptr<PlayerInfo>& player : players.players)
        if (player)
            setButton(states, player->character, false);
    // When four or more human players are counted and the local player does not hold a survivor,
    // every survivor button is disabled.
    if (!isSurvivorType(mine) && players.countHumanPlayers() >= MAX_SURVIVOR_PLAYERS)
        for (int code = 0; code < FIRST_MONSTER; ++code)
            states[code] = false;
    if (players.hasMonsterPlayer())
    {
        // The monster player may switch kind; nobody else may take a monster.
        setMonsters(states, false);
        if (isMonsterType(mine))
        {
            // The monster player gets back every allowed kind except the one it already holds.
            enableAllowedMonsters(states, settings);
            states[mine] = false;
        }
    }
    if (!inGame)
        return states;
    if (settings.gameMode == NORMAL_MODE)
        for (CharacterType dead : players.deadSurvivors)
            setButton(states, dead, false);
    // With no monster player, only monsterType among the monsters is enabled, even if the settings
    // do not allow that kind.
    if (!players.hasMonsterPlayer())
    {
        setMonsters(states, false);
        setButton(states, players.monsterType, true);
    }
    return states;
}

bool grantsCharacter(const PlayersState& players, const GameSettings& settings, int requester, int code,
                     bool inGame)
{
    if (code < 0 || code > RANDOM_CHARACTER)
        return false;
    if (settings.characterSelectionMode == ALL_RANDOM && code != RANDOM_CHARACTER)
        return false;
    if (isMonsterType(code) && !monsterAllowed(settings, code))
        return false;
    boost::shared_ptr<PlayerInfo> entry = players.getPlayer(requester);
    if (!entry)
        return false;
    const bool monsterPlayer = players.hasMonsterPlayer();
    if (inGame)
    {
        // Only a player still to be placed chooses, and never the dead or a second monster.
        if (entry->character != RANDOM_CHARACTER)
            return false;
        if (settings.gameMode == NORMAL_MODE && isSurvivorType(code) &&
            players.isDeadSurvivor(static_cast<CharacterType>(code)))
            return false;
        if (isMonsterType(code) && !monsterPlayer && code != players.monsterType)
            return false;
    }
    const bool free = !players.isCharacterTaken(static_cast<CharacterType>(code));
    // The monster player may ask for a monster code that is taken, since it is taken by itself; a
    // random request is never checked for being taken.
    const bool ownMonster = isMonsterType(code) && monsterPlayer &&
                            static_cast<int>(players.getMonsterPlayerIndex()) == requester;
    if (code != RANDOM_CHARACTER && !free && !ownMonster)
        return false;
    // This is the same rule as for the buttons: a requester not on a survivor cannot take a
    // survivor while four or more humans are counted.
    return !(!isSurvivorType(entry->character) && isSurvivorType(code) &&
             players.countHumanPlayers() >= MAX_SURVIVOR_PLAYERS);
}

} // namespace tolvek
