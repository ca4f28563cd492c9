#pragma once

#include <boost/shared_ptr.hpp>

#include "game/session/LayeredSessionFacts.h"

namespace tolvek
{
class GameSettings;
class PlayersState;
} // namespace tolvek

namespace tolvek_network
{

// What the players' list and the lobby settings tell the message rules: the
// rows and their characters, who plays the monster, the dead survivors, the
// modes and the allowed monsters. Read on the main thread, where both live.
class LobbyFacts : public LayeredSessionFacts
{
public:
    LobbyFacts(boost::shared_ptr<const tolvek::PlayersState> players,
               boost::shared_ptr<const tolvek::GameSettings> settings, boost::shared_ptr<const SessionFacts> below);

    std::string rowName(int playerId) const override;
    int rowCharacter(int playerId) const override;
    int monsterPlayerIndex() const override;
    int listedMonsterType() const override;
    bool isDeadSurvivor(int type) const override;

    int characterSelectionMode() const override;
    int voiceChatMode() const override;
    int gameMode() const override;
    bool monsterAllowed(int entry) const override;

private:
    boost::shared_ptr<const tolvek::PlayersState> players;
    boost::shared_ptr<const tolvek::GameSettings> settings;
};

} // namespace tolvek_network
