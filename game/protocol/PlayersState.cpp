/*
 * The session's player list. One shared instance holds the rows, and the host resolves random
 * picks and spawn slots through draw. Received copies are written into the existing rows rather
 * than replacing them. Every change to a row ends in showRow, which calls the lobby's display when
 * one is set. A lookup that must find a row throws with a dump of every row instead of returning
 * empty.
 */
#include "game/protocol/PlayersState.h"

#include <algorithm>
#include <deque>
#include <stdexcept>
#include <string>

#include "engine/core/boost_wrapper/Random.h"
#include "game/protocol/GameSettings.h"

namespace tolvek
{

namespace
{

const char* const NO_MONSTER_ALLOWED =
    "At least one monster should be allowed to be played with. Error while solving random characters.";
const char* const MONSTER_NOT_FOUND = "Monster player not found! Status:\n";
const char* const CHARACTER_NOT_FOUND = "Player with character code ";
const char* const CHARACTER_NOT_FOUND_END = " not found! Status:\n";
// Each row's line in the texts above.
const char* const ROW_LINE = "Player ";
const char* const ROW_LINE_CHARACTER = ", Char = ";
// One past the four survivor slots 0 to 3.
const std::int32_t MONSTER_SPAWN_SLOT = 4;

std::vector<CharacterType> allSurvivors()
{
    return {SURVIVOR_0, SURVIVOR_1, SURVIVOR_2, SURVIVOR_3};
}

// Removes every copy of value and does nothing when value is absent.
template <class T>
void erase(std::vector<T>& list, T value)
{
    list.erase(std::remove(list.begin(), list.end(), value), list.end());
}

// True when there are at least count rows and the first count are non-null; rows past count are
// not checked.
bool allPresent(const std::vector<boost::shared_ptr<PlayerInfo>>& rows, std::size_t count)
{
    return rows.size() >= count && std::all_of(rows.begin(), rows.begin() + count,
                                               [](const boost::shared_ptr<PlayerInfo>& row) { return !!row; });
}

} // namespace

PlayersState::PlayersState() : random(boost_wrapper::randomInt) {}

boost::shared_ptr<PlayersState> PlayersState::getInstance()
{
    // Built on the first call, with initialization made thread-safe by the language; every call
    // returns the same object.
    static const boost::shared_ptr<PlayersState> instance = boost::make_shared<PlayersState>();
    return instance;
}

void PlayersState::addPlayer(boost::shared_ptr<PlayerInfo> player)
{
    // A null player is dropped, so this method never adds a row that the other methods would
    // dereference as null.
    if (player)
        players.push_back(player);
}

boost::shared_ptr<PlayerInfo> PlayersState::getPlayer(int index) const
{
    if (index < 0 || index >= static_cast<int>(players.size()))
        return boost::shared_ptr<PlayerInfo>();
    return players[index];
}

void PlayersState::resetPlayers()
{
    // Rows are cleared in place, not replaced, so pointers held elsewhere stay valid, and each
    // cleared row is shown again.
    for (std::size_t index = 0; index < players.size(); ++index)
    {
        PlayerInfo& row = *players[index];
        row.name.clear();
        row.character = NO_CHARACTER;
        row.spawnSlot = 0;
        row.clearAddress();
        showRow(index);
    }
    deadSurvivors.clear();
    monsterType = NO_CHARACTER;
}

bool PlayersState::hasMonsterPlayer() const
{
    return std::any_of(players.begin(), players.end(),
                       [](const boost::shared_ptr<PlayerInfo>& row) { return isMonster(row->character); });
}

boost::shared_ptr<PlayerInfo> PlayersState::getMonsterPlayer() const
{
    // getMonsterPlayerIndex throws before returning when no row plays a monster, so the index is
    // always in range.
    return players[getMonsterPlayerIndex()];
}

unsigned PlayersState::getMonsterPlayerIndex() const
{
    // The first monster row wins; throwNotFound never returns, so nothing is needed after the
    // loop.
    for (std::size_t index = 0; index < players.size(); ++index)
        if (isMonster(players[index]->character))
            return static_cast<unsigned>(index);
    throwNotFound(MONSTER_NOT_FOUND);
}

boost::shared_ptr<PlayerInfo> PlayersState::getPlayerByCharacterType(CharacterType type) const
{
    for (const boost::shared_ptr<PlayerInfo>& row : players)
        if (row->character == type)
            return row;
    throwNotFound(CHARACTER_NOT_FOUND + std::to_string(static_cast<int>(type)) + CHARACTER_NOT_FOUND_END);
}

void PlayersState::throwNotFound(const std::string& what) const
{
    std::string message = what;
    // One line per row; for example, a row named A playing code 2 adds "Player A, Char = 2".
    for (const boost::shared_ptr<PlayerInfo>& row : players)
        message +=
            ROW_LINE + row->name + ROW_LINE_CHARACTER + std::to_string(static_cast<int>(row->character)) + "\n";
    throw std::runtime_error(message);
}

int PlayersState::countHumanPlayers() const
{
    // Counts only survivor rows, so the monster row and free rows are left out.
    auto survivor = [](const boost::shared_ptr<PlayerInfo>& row) { return isSurvivorType(row->character); };
    return static_cast<int>(std::count_if(players.begin(), players.end(), survivor));
}

bool PlayersState::isDeadSurvivor(CharacterType type) const
{
    return std::find(deadSurvivors.begin(), deadSurvivors.end(), type) != deadSurvivors.end();
}

bool PlayersState::isCharacterTaken(CharacterType type) const
{
    for (const boost::shared_ptr<PlayerInfo>& row : players)
        if (row->character == type || (isMonster(type) && isMonster(row->character)))
            return true;
    return false;
}

void PlayersState::resolveRandomCharacters()
{
    resolveRandomCharacters(*GameSettings::getInstance());
}

void PlayersState::resolveRandomCharacters(const GameSettings& settings)
{
    // Survivors that fixed rows already play are struck from the pool, so random rows never get
    // them.
    std::vector<CharacterType> freeSurvivors = allSurvivors();
    std::vector<std::size_t> randomRows;
    for (std::size_t index = 0; index < players.size(); ++index)
    {
        const CharacterType character = players[index]->character;
        if (character == RANDOM_CHARACTER)
            randomRows.push_back(index);
        else if (character != NO_CHARACTER)
            erase(freeSurvivors, character);
    }
    std::vector<CharacterType> allowedKinds;
    // Entry n stands for kind SPECTRUM + n, and only the first four entries count; for example,
    // {false, true, true} allows SPECTRUM + 1 and SPECTRUM + 2.
    for (std::size_t entry = 0; entry < settings.allowedMonsters.size() && entry < 4; ++entry)
        if (settings.allowedMonsters[entry])
            allowedKinds.push_back(static_cast<CharacterType>(SPECTRUM + entry));
    // This check comes before the monster is known, so the settings must allow some kind even when
    // a row already plays the monster.
    if (allowedKinds.empty())
        throw std::runtime_error(NO_MONSTER_ALLOWED);

    // A row that already plays a monster fixes monsterType, and no random row becomes the monster.
    if (hasMonsterPlayer())
        monsterType = getMonsterPlayer()->character;
    else
    {
        monsterType = allowedKinds[draw(allowedKinds.size())];
        // Without a random row nobody plays the monster: the computer does.
        if (!randomRows.empty())
        {
            const std::size_t monster = randomRows[draw(randomRows.size())];
            // This row is no longer RANDOM_CHARACTER, so the survivor loop below skips it.
            players[monster]->character = monsterType;
            showRow(monster);
        }
    }
    for (std::size_t index = 0; index < players.size(); ++index)
    {
        PlayerInfo& row = *players[index];
        // When there are more random rows than free survivors, the rest stay RANDOM_CHARACTER.
        if (row.character != RANDOM_CHARACTER || freeSurvivors.empty())
            continue;
        const std::size_t chosen = draw(freeSurvivors.size());
        row.character = freeSurvivors[chosen];
        // The taken survivor leaves the pool, so two random rows never get the same one.
        freeSurvivors.erase(freeSurvivors.begin() + chosen);
        showRow(index);
    }
}

void PlayersState::assignSpawnSlots()
{
    std::deque<std::int32_t> freeSlots = {0, 1, 2, 3};
    // Row order decides the slots: rows [survivor, monster, survivor, free, survivor] get 0, 4, 1,
    // unchanged, 2.
    for (const boost::shared_ptr<PlayerInfo>& row : players)
    {
        if (isMonster(row->character))
            row->spawnSlot = MONSTER_SPAWN_SLOT;
        else if (isSurvivorType(row->character) && !freeSlots.empty())
        {
            row->spawnSlot = freeSlots.front();
            freeSlots.pop_front();
        }
    }
}

void PlayersState::chooseCharacterForJoiner(boost::shared_ptr<PlayerInfo> joiner)
{
    // With no monster row, the joiner takes the monster kind resolved at the start of the game.
    if (!hasMonsterPlayer())
    {
        joiner->character = monsterType;
        refreshRow(*joiner);
        return;
    }
    std::vector<CharacterType> candidates = allSurvivors();
    // Dead survivors and every character a row plays are ruled out, and the scan includes the
    // joiner's own row.
    for (CharacterType dead : deadSurvivors)
        erase(candidates, dead);
    for (const boost::shared_ptr<PlayerInfo>& row : players)
        if (row->character != NO_CHARACTER)
            erase(candidates, row->character);
    // When nothing is left, the joiner keeps its character and is not shown again.
    if (candidates.empty())
        return;
    joiner->character = candidates[draw(candidates.size())];
    refreshRow(*joiner);
}

void PlayersState::assignSpawnSlotForJoiner(boost::shared_ptr<PlayerInfo> joiner)
{
    if (isMonster(joiner->character))
    {
        joiner->spawnSlot = MONSTER_SPAWN_SLOT;
        return;
    }
    // Other survivors on slots 0 and 2 leave {1, 3}, so the joiner gets 1; when all four slots are
    // used, the slot stays as it was.
    std::vector<std::int32_t> candidates = {0, 1, 2, 3};
    // The joiner's own row already holds its survivor, on the slot of its free row.
    for (const boost::shared_ptr<PlayerInfo>& row : players)
        if (row != joiner && isSurvivorType(row->character))
            erase(candidates, row->spawnSlot);
    if (!candidates.empty())
        joiner->spawnSlot = candidates.front();
}

bool PlayersState::copyRows(const PlayersState& received)
{
    // Needs exactly five received rows, all non-null, and at least five own rows, the first five
    // non-null; otherwise nothing changes.
    if (received.players.size() != ROWS || !allPresent(received.players, ROWS) || !allPresent(players, ROWS))
        return false;
    for (std::size_t index = 0; index < ROWS; ++index)
    {
        // Fields are copied into the existing objects, so pointers held elsewhere keep seeing the
        // same rows.
        PlayerInfo& row = *players[index];
        const PlayerInfo& from = *received.players[index];
        row.name = from.name;
        row.character = from.character;
        row.spawnSlot = from.spawnSlot;
        // A list rebuilt from a packet carries no address, since PlayerInfo's serialize leaves it
        // out, so here the address is emptied.
        row.setAddress(from.getAddress());
        showRow(index);
    }
    deadSurvivors = received.deadSurvivors;
    monsterType = received.monsterType;
    livesLeft = received.livesLeft;
    return true;
}

bool PlayersState::receive(const network::Packet& packet)
{
    if (packet.label() != LABEL)
        return false;
    // A separate list takes the build, so a packet that fails to build leaves these rows
    // untouched.
    boost::shared_ptr<PlayersState> received = boost::make_shared<PlayersState>();
    return packet.buildInto(received) && copyRows(*received);
}

void PlayersState::setRandomSource(RandomSource source)
{
    random = source;
}

void PlayersState::setRowDisplay(RowDisplay newDisplay)
{
    display = newDisplay;
}

void PlayersState::refreshRow(const PlayerInfo& row) const
{
    // Rows are matched by address, so an equal row that is a different object is not shown.
    for (std::size_t index = 0; index < players.size(); ++index)
        if (players[index].get() == &row)
            showRow(index);
}

void PlayersState::showRow(std::size_t index) const
{
    // When no display is set, nothing is called.
    if (display)
        display(static_cast<int>(index), *players[index]);
}

int PlayersState::draw(std::size_t count)
{
    // For example, count 4 gives last 3 and a draw in [0, 3]. A count of 1 or 0 gives 0 without
    // calling random, so callers must check for empty first.
    const int last = static_cast<int>(count) - 1;
    if (last <= 0)
        return 0;
    // Clamped, so a source that returns a value out of range still yields a valid index; for
    // example, 7 with last 3 becomes 3.
    return std::min(std::max(random(0, last), 0), last);
}

} // namespace tolvek
