/*
 * Ends the round with a monster win once no survivor is alive. The check runs after each human
 * death and again when a new host takes over, and only the host calls the end-game handler.
 */
#include "game/rules/NormalMode.h"

#include "game/characters/CharacterHandler.h"
#include "game/characters/survivors/Human.h"
#include "game/rules/EndGameHandler.h"
#include "game/session/TolvekClient.h"

namespace tolvek
{

NormalMode::NormalMode(boost::shared_ptr<EndGameHandler> endGameHandler,
                       boost::shared_ptr<CharacterHandler> characterHandler,
                       boost::shared_ptr<tolvek_network::TolvekClient> client)
    : GameMode(endGameHandler), characterHandler(characterHandler), client(client)
{
}

void NormalMode::onHumanDeath(boost::shared_ptr<Human>, bool)
{
    endWithoutSurvivors();
}

void NormalMode::onHostTaken()
{
    endWithoutSurvivors();
}

void NormalMode::endWithoutSurvivors()
{
    // Non-hosts skip the check so the end is decided once. A null human entry counts as not alive,
    // so a handler holding no humans ends the round.
    if (client->isHost() && !anySurvivorAlive(*characterHandler))
        endGameHandler->endGame(MONSTER_WON);
}

bool anySurvivorAlive(const CharacterHandler& characterHandler)
{
    for (const auto& entry : characterHandler.getHumans())
        if (entry.second && !entry.second->isDead())
            return true;
    return false;
}

} // namespace tolvek
