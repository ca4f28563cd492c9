/*
 * Stores the monster this controller drives; destruction is the default.
 */
#include "game/characters/MonsterController.h"

#include "game/characters/Monster.h"

namespace tolvek
{

MonsterController::MonsterController(boost::shared_ptr<Monster> monster) : monster(monster)
{
}

MonsterController::~MonsterController() = default;

} // namespace tolvek
