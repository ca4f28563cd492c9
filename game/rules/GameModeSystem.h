#pragma once

#include <boost/shared_ptr.hpp>

#include "engine/core/utils/PointerMap.h"
#include "game/rules/GameMode.h"

namespace tolvek_network
{
class TolvekClient;
}

namespace tolvek
{

class CharacterHandler;
class LifeMode;

// Holds the normal mode (0) and the life mode (1) and hands each death to the
// one the lobby settings name.
class GameModeSystem
{
public:
    static constexpr int NORMAL = 0;
    static constexpr int LIFE = 1;

    GameModeSystem(boost::shared_ptr<EndGameHandler> endGameHandler,
                   boost::shared_ptr<CharacterHandler> characterHandler,
                   boost::shared_ptr<tolvek_network::TolvekClient> client);
    virtual ~GameModeSystem() = default;

    void onHumanDeath(boost::shared_ptr<Human> human, bool silent);
    // The session moved to this copy during a game: the mode settles what the
    // old host left undecided.
    void onHostTaken();
    boost::shared_ptr<GameMode> getMode(int mode) const { return modes.get(mode); }
    // The life mode, whose pool of lives every game mode's messages carry.
    boost::shared_ptr<LifeMode> getLifeMode() const;
    // The game of this stage has ended already; later deaths decide nothing.
    bool hasGameEnded() const;

private:
    boost::shared_ptr<EndGameHandler> endGameHandler;
    utils::PointerMap<int, GameMode> modes;
    boost::shared_ptr<tolvek_network::TolvekClient> client;
};

} // namespace tolvek
