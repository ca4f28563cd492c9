/*
 * Holds the driven monster for the abstract controller; its behaviour comes from derived
 * controllers.
 */
#include "game/characters/monsters/MonsterController.h"

#include "game/characters/monsters/Monster.h"

namespace tolvek
{

MonsterController::MonsterController(boost::shared_ptr<Monster> monster) : monster(monster)
{
}

MonsterController::~MonsterController() = default;

} // namespace tolvek
