/*
 * Sends a character's commands to the action objects in its action set, choosing the crouched
 * variants from the data's crouching flag. Every command first checks the dead flag. The move
 * commands set the direction on the chosen action before running it.
 */
#include "engine/world/generic_character/Character.h"

#include "engine/world/generic_character/CharacterData.h"
#include "engine/world/generic_character/Crouch.h"
#include "engine/world/generic_character/Idle.h"
#include "engine/world/generic_character/Jump.h"
#include "engine/world/generic_character/Move.h"
#include "engine/world/generic_character/Stand.h"

namespace generic_character
{

Character::Character(boost::shared_ptr<CharacterData> data, boost::shared_ptr<CharacterActions> actions)
    : data(data), actions(actions)
{
}

Character::~Character() = default;

void Character::idle()
{
    if (!data->dead)
        getIdleAction()->run();
}

boost::shared_ptr<Idle> Character::getIdleAction()
{
    // The getters are virtual, so a subclass can swap actions while idle, move and the rest keep
    // their dead check.
    return data->crouching ? actions->crouchedIdle : actions->idle;
}

boost::shared_ptr<Move> Character::getMoveAction()
{
    return data->crouching ? actions->crouchedMove : actions->move;
}

boost::shared_ptr<Move> Character::getFastMoveAction()
{
    return data->crouching ? actions->crouchedFastMove : actions->fastMove;
}

boost::shared_ptr<Jump> Character::getJumpAction()
{
    // Jumping, crouching and standing have one action each, whatever the posture.
    return actions->jump;
}

boost::shared_ptr<Crouch> Character::getCrouchAction()
{
    return actions->crouch;
}

boost::shared_ptr<Stand> Character::getStandAction()
{
    return actions->stand;
}

void Character::move(float sideways, float forward)
{
    if (data->dead)
        return;
    const boost::shared_ptr<Move> action = getMoveAction();
    // The same move action object serves every call, so each call sets its direction before
    // running it.
    action->setDirection(sideways, forward);
    action->run();
}

void Character::moveFast(float sideways, float forward)
{
    if (data->dead)
        return;
    const boost::shared_ptr<Move> action = getFastMoveAction();
    action->setDirection(sideways, forward);
    action->run();
}

void Character::crouch()
{
    if (!data->dead)
        getCrouchAction()->run();
}

void Character::stand()
{
    if (!data->dead)
        getStandAction()->run();
}

boost::shared_ptr<old_entities::Actor> Character::getActor() const
{
    return data->actor;
}

bool Character::isCrouching() const
{
    return data->crouching;
}

bool Character::isDead() const
{
    return data->dead;
}

} // namespace generic_character
