/*
 * Drives another player's monster only from received records: applyMonsterInfo goes through a
 * virtual hook, and deactivation destroys the actor once before calling a shutdown hook that
 * subclasses may override.
 */
#include "game/characters/monsters/RemotePlayerMonsterController.h"

#include "engine/world/old_entities/Actor.h"
#include "game/characters/monsters/Monster.h"

namespace tolvek
{

RemotePlayerMonsterController::RemotePlayerMonsterController(boost::shared_ptr<Monster> monster)
    : MonsterController(monster)
{
}

void RemotePlayerMonsterController::deactivate()
{
    if (deactivated)
        return;
    deactivated = true;
    monster->getActor()->destroy();
    shutdownMonster();
}

void RemotePlayerMonsterController::applyMonsterInfo(boost::shared_ptr<MonsterInfo> info)
{
    applyRemoteInfo(info);
}

void RemotePlayerMonsterController::applyRemoteInfo(boost::shared_ptr<MonsterInfo> info)
{
    monster->applyMonsterInfo(info);
}

} // namespace tolvek
