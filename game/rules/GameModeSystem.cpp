/*
 * Builds one normal mode and one life mode up front. Each death and each host takeover goes to the
 * mode whose number the game settings hold. Whether the game has ended is read from the shared
 * end-game handler, not from either mode.
 */
#include "game/rules/GameModeSystem.h"

#include "game/protocol/GameSettings.h"
#include "game/rules/EndGameHandler.h"
#include "game/rules/LifeMode.h"
#include "game/rules/NormalMode.h"

namespace tolvek
{

GameModeSystem::GameModeSystem(boost::shared_ptr<EndGameHandler> endGameHandler,
                               boost::shared_ptr<CharacterHandler> characterHandler,
                               boost::shared_ptr<tolvek_network::TolvekClient> client)
    : endGameHandler(endGameHandler), client(client)
{
    modes[NORMAL].reset(new NormalMode(endGameHandler, characterHandler, client));
    // getLifeMode casts this entry without checking its type, so the LIFE slot must keep holding a
    // LifeMode.
    modes[LIFE].reset(new LifeMode(endGameHandler, characterHandler, client, 1));
}

void GameModeSystem::onHumanDeath(boost::shared_ptr<Human> human, bool silent)
{
    if (boost::shared_ptr<GameMode> mode = modes.get(GameSettings::getInstance()->gameMode))
        mode->onHumanDeath(human, silent);
}

void GameModeSystem::onHostTaken()
{
    if (boost::shared_ptr<GameMode> mode = modes.get(GameSettings::getInstance()->gameMode))
        mode->onHostTaken();
}

boost::shared_ptr<LifeMode> GameModeSystem::getLifeMode() const
{
    return boost::static_pointer_cast<LifeMode>(modes.get(LIFE));
}

bool GameModeSystem::hasGameEnded() const
{
    return endGameHandler->hasEnded();
}

} // namespace tolvek
