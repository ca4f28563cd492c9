#pragma once

#include <boost/weak_ptr.hpp>

#include "game/ui/SelectionGameState.h"

namespace tolvek
{

class CharacterLoader;
class GameStateHandler;

// The character selection's view of the running game: the game state's
// survivor queries, and a late joiner's character made on the loaded stage
// through the character loader. Both are held weakly: the windows outlive
// neither.
class GameStateSelection : public SelectionGameState
{
public:
    GameStateSelection(boost::weak_ptr<GameStateHandler> state, boost::weak_ptr<CharacterLoader> loader);

    bool isCharacterInGame(int code) const override;
    bool isCharacterDead(int code) const override;
    void takeOverMonster() override;
    void createLocalSurvivor(int code, int spawnSlot) override;

private:
    boost::weak_ptr<GameStateHandler> state;
    boost::weak_ptr<CharacterLoader> loader;
};

} // namespace tolvek
