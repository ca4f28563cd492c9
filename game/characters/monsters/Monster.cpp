/*
 * The base for every monster kind. It holds the kind's extra actions and one MonsterInfo record. A
 * received record replaces that record and is applied in order: position, posture, movement, then
 * the kind's ability state. removeFallSystem takes the monster's own fall system out of the frame
 * loop.
 */
#include "game/characters/monsters/Monster.h"

#include <boost/make_shared.hpp>

#include "engine/world/core/Core.h"
#include "engine/world/generic_character/CharacterActions.h"
#include "engine/world/generic_character/FallSystem.h"
#include "engine/world/generic_character/Idle.h"
#include "engine/world/old_entities/Actor.h"
#include "game/characters/monsters/MonsterActions.h"
#include "game/protocol/MonsterInfo.h"

namespace tolvek
{

Monster::Monster(boost::shared_ptr<generic_character::CharacterData> data,
                 boost::shared_ptr<generic_character::CharacterActions> actions,
                 boost::shared_ptr<MonsterActions> monsterActions)
    : Character(data, actions), monsterActions(monsterActions), info(boost::make_shared<MonsterInfo>())
{
}

Monster::~Monster() = default;

void Monster::removeFallSystem()
{
    if (!fallSystem)
        return;
    fallSystem->remove(actions->fall);
    // The fall action leaves the system before the system leaves the core. The reset makes any
    // later call return early.
    core::Core::getInstance()->removeEventHandler(fallSystem);
    fallSystem.reset();
}

void Monster::setStateInfo(boost::shared_ptr<CharacterStateInfo> state)
{
    info->state = state;
}

void Monster::applyMonsterInfo(boost::shared_ptr<MonsterInfo> received)
{
    // The received record becomes this monster's own, so getMonsterInfo returns the peer's record
    // afterwards.
    info = received;
    applyCharacterState(*received->state);
    applyAbilityState(received->state);
}

boost::shared_ptr<MonsterInfo> Monster::getMonsterInfo()
{
    return info;
}

void Monster::applyCharacterState(const CharacterStateInfo& state)
{
    placeAt(state);
    applyPosture(state);
    applyMovement(state);
}

void Monster::placeAt(const CharacterStateInfo& state)
{
    const boost::shared_ptr<old_entities::Actor> actor = getActor();
    const algebra::Vector3d position = state.position.toVector3d();
    // The wire checks the numbers, not the length: a peer's rounding must not
    // scale the model.
    algebra::Quaternion orientation = state.orientation.toQuaternion();
    // A zero-length quaternion cannot be normalised, so the actor keeps its current orientation.
    if (orientation.length() > 0)
        orientation.normalise();
    else
        orientation = actor->getOrientation();
    // For example, a state 12 units away (beyond 10) gets -1 seconds and is placed at once. One 3
    // units away is eased over 0.1 seconds.
    const float seconds = (position - actor->getPosition()).length() > SNAP_DISTANCE ? -1.0f : EASE_SECONDS;
    actor->moveTo(position, seconds);
    actor->rotateTo(orientation, seconds);
}

void Monster::applyPosture(const CharacterStateInfo& state)
{
    if (state.crouched && !isCrouching())
        crouch();
    else if (!state.crouched && isCrouching())
        stand();
}

void Monster::applyMovement(const CharacterStateInfo& state)
{
    if (state.still)
    {
        // A Berserker whose ability is active and which has extraIdle stands with that idle. Every
        // other still monster plays the plain idle.
        if (getKind() == BERSERKER && state.abilityActive && monsterActions->extraIdle)
            monsterActions->extraIdle->run();
        else
            idle();
    }
    else if (state.normalWalk)
        moveFast(state.strafe, state.forward);
    else
        move(state.strafe, state.forward);
}

} // namespace tolvek
