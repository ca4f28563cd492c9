/*
 * Runs a computer-controlled monster at a fixed rate. Each tick hands the elapsed time to the
 * kind's advance, and deactivate destroys the body once before the kind's own shutdown.
 */
#include "game/characters/monsters/LocalAiMonsterController.h"

#include "engine/world/old_entities/Actor.h"
#include "game/characters/monsters/Monster.h"

namespace tolvek
{

LocalAiMonsterController::LocalAiMonsterController(boost::shared_ptr<Monster> monster)
    : LocalMonsterController(monster), events::EventHandler(FREQUENCY)
{
}

void LocalAiMonsterController::deactivate()
{
    if (deactivated)
        return;
    deactivated = true;
    monster->getActor()->destroy();
    shutdownMonster();
}

bool LocalAiMonsterController::handle(float elapsed)
{
    advance(elapsed);
    return true;
}

} // namespace tolvek
