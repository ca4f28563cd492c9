#pragma once

// Doubles for the players' list and the lobby settings: a random source that
// plays a script, and lobby rows that count their refreshes.

#include <deque>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "game/protocol/PlayersState.h"

namespace lobby_doubles
{

// Hands out the scripted numbers in order and notes each range asked, as "min-max".
class ScriptedRandom
{
public:
    explicit ScriptedRandom(std::vector<int> script) : script(script.begin(), script.end()) {}

    int operator()(int min, int max)
    {
        ranges.push_back(std::to_string(min) + "-" + std::to_string(max));
        if (script.empty())
        {
            ADD_FAILURE() << "a draw beyond the script, in " << ranges.back();
            return min;
        }
        const int value = script.front();
        script.pop_front();
        EXPECT_TRUE(value >= min && value <= max) << value << " outside " << ranges.back();
        return value;
    }

    std::deque<int> script;
    std::vector<std::string> ranges;
};

inline void useScript(tolvek::PlayersState& players, const boost::shared_ptr<ScriptedRandom>& random)
{
    players.setRandomSource([random](int min, int max) { return (*random)(min, max); });
}

// One lobby row on screen: counts what the list asks it to show.
class CountingWidgets
{
public:
    void refresh(const tolvek::PlayerInfo& row)
    {
        ++refreshes;
        shownName = row.name;
    }

    int refreshes = 0;
    std::string shownName;
};

// A list whose rows hold these characters, in order, each shown on counting
// widgets kept by row id, as the lobby keeps its rows.
inline boost::shared_ptr<tolvek::PlayersState> listOf(
    const std::vector<int>& characters, std::vector<boost::shared_ptr<CountingWidgets>>* widgets = nullptr)
{
    auto players = boost::make_shared<tolvek::PlayersState>();
    auto shownRows = boost::make_shared<std::vector<boost::shared_ptr<CountingWidgets>>>();
    for (int character : characters)
    {
        auto row = boost::make_shared<tolvek::PlayerInfo>();
        row->character = static_cast<tolvek::CharacterType>(character);
        players->addPlayer(row);
        shownRows->push_back(boost::make_shared<CountingWidgets>());
    }
    players->setRowDisplay([shownRows](int id, const tolvek::PlayerInfo& row) {
        if (static_cast<std::size_t>(id) < shownRows->size())
            (*shownRows)[id]->refresh(row);
    });
    if (widgets)
        *widgets = *shownRows;
    return players;
}

inline std::vector<int> charactersOf(const tolvek::PlayersState& players)
{
    std::vector<int> characters;
    for (const auto& row : players.players)
        characters.push_back(row->character);
    return characters;
}

inline std::vector<int> slotsOf(const tolvek::PlayersState& players)
{
    std::vector<int> slots;
    for (const auto& row : players.players)
        slots.push_back(row->spawnSlot);
    return slots;
}

} // namespace lobby_doubles
