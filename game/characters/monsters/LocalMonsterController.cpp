/*
 * Keeps one action request for the locally simulated monster and refreshes part of it on each
 * read. Position, orientation and crouch come from the actor, and the kind fills its ability
 * fields. The movement fields are left as the player's update wrote them.
 */
#include "game/characters/monsters/LocalMonsterController.h"

#include <boost/make_shared.hpp>

#include "engine/world/old_entities/Actor.h"
#include "game/characters/monsters/Monster.h"
#include "game/protocol/MonsterActionRequest.h"

namespace tolvek
{

LocalMonsterController::LocalMonsterController(boost::shared_ptr<Monster> monster)
    : MonsterController(monster), request(boost::make_shared<MonsterActionRequest>())
{
}

LocalMonsterController::~LocalMonsterController() = default;

boost::shared_ptr<MonsterActionRequest> LocalMonsterController::getActionRequest()
{
    CharacterStateInfo& state = *request->state;
    state.position = Vector3dInfo(monster->getActor()->getPosition());
    state.orientation = QuaternionInfo(monster->getActor()->getOrientation());
    writeAbilityState(state);
    state.crouched = monster->isCrouching();
    return request;
}

} // namespace tolvek
