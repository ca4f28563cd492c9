#pragma once

// Stand-ins for what the game's windows drive: the pause handler with the
// application state it switches and the players' list with five bare rows.

#include <string>
#include <vector>

#include <boost/make_shared.hpp>

#include "game/protocol/PlayersState.h"
#include "game/ui/PauseControl.h"
#include "game/ui/SessionOutbox.h"

namespace game_window_doubles
{

class FakeStates : public tolvek::AppStates
{
public:
    std::string current() const override { return state; }
    void set(const std::string& name) override { state = name; }

    std::string state = "Menu";
};

// Pauses and resumes as the program's pause handler does.
class FakePause : public tolvek::PauseControl
{
public:
    explicit FakePause(boost::shared_ptr<FakeStates> states) : states(states) {}

    void pause(bool force) override
    {
        if (!force && !enabled)
            return;
        if (states->state == tolvek::INGAME_STATE)
            states->state = tolvek::PAUSE_STATE;
        paused = true;
    }
    void resume() override
    {
        if (!enabled)
            return;
        if (states->state == tolvek::PAUSE_STATE || states->state == tolvek::PREGAME_STATE)
            states->state = tolvek::INGAME_STATE;
        paused = false;
    }
    void setEnabled(bool value) override { enabled = value; }
    bool isEnabled() const override { return enabled; }
    bool isPaused() const override { return paused; }

    boost::shared_ptr<FakeStates> states;
    bool enabled = false;
    bool paused = false;
};

// The process-wide list with five free rows; emptied again by the destructor.
class FiveRows
{
public:
    FiveRows() : players(tolvek::PlayersState::getInstance())
    {
        players->players.clear();
        for (int row = 0; row < tolvek::PlayersState::ROWS; ++row)
            players->addPlayer(boost::make_shared<tolvek::PlayerInfo>());
        players->resetPlayers();
    }
    ~FiveRows()
    {
        players->players.clear();
        players->resetPlayers();
    }

    void set(int row, const std::string& name, int code)
    {
        players->players.at(row)->name = name;
        players->players.at(row)->character = static_cast<tolvek::CharacterType>(code);
    }
    int code(int row) const { return players->players.at(row)->character; }

    boost::shared_ptr<tolvek::PlayersState> players;
};

// Every message the windows hand to the game client, with its route.
struct SentLog
{
    void watch(tolvek::SessionOutbox& outbox)
    {
        outbox.setWatcher([this](const tolvek::SentMessage& sent) { messages.push_back(sent); });
    }
    std::vector<int> labels(tolvek::Route route) const
    {
        std::vector<int> found;
        for (const tolvek::SentMessage& sent : messages)
            if (sent.route == route)
                found.push_back(sent.message->label());
        return found;
    }
    template <class T>
    boost::shared_ptr<T> last() const
    {
        for (auto it = messages.rbegin(); it != messages.rend(); ++it)
            if (it->message->label() == T::LABEL)
                return boost::static_pointer_cast<T>(it->message);
        return boost::shared_ptr<T>();
    }

    std::vector<tolvek::SentMessage> messages;
};

} // namespace game_window_doubles
