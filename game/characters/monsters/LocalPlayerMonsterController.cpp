/*
 * Runs the tick shared by every player-controlled monster at a fixed rate. The attack's cooldown,
 * the trap pick-up and the manipulate aim are each stepped before the kind's own movement.
 */
#include "game/characters/monsters/LocalPlayerMonsterController.h"

#include "game/characters/monsters/Attack.h"
#include "game/characters/monsters/Monster.h"
#include "game/characters/monsters/MonsterActions.h"
#include "game/characters/survivors/ItemActions.h"

namespace tolvek
{

LocalPlayerMonsterController::LocalPlayerMonsterController(boost::shared_ptr<Monster> monster)
    : LocalMonsterController(monster), events::EventHandler(FREQUENCY)
{
}

bool LocalPlayerMonsterController::handle(float elapsed)
{
    // The cooldown counts down every tick, whether or not the attack is used.
    if (const boost::shared_ptr<Attack> attack = monster->getMonsterActions()->attack)
        attack->coolDown(elapsed);
    const boost::shared_ptr<MonsterActions> actions = monster->getMonsterActions();
    if (actions->pickTrap)
        actions->pickTrap->run();
    // Aiming at something else while holding would lose the held object.
    if (actions->manipulate && !actions->manipulate->isHolding())
        actions->manipulate->run();
    updateMonster(elapsed);
    return true;
}

} // namespace tolvek
