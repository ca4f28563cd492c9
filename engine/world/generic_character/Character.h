#pragma once

#include <boost/shared_ptr.hpp>

#include "engine/world/generic_character/CharacterActions.h"

namespace old_entities
{
class Actor;
}

namespace generic_character
{

class CharacterData;

// The base of survivors and monsters: runs the action that fits the
// character's posture. A dead character does none of them.
class Character
{
public:
    Character(boost::shared_ptr<CharacterData> data, boost::shared_ptr<CharacterActions> actions);

    virtual void idle();
    virtual ~Character();
    // The crouched variants while crouching.
    virtual boost::shared_ptr<Idle> getIdleAction();
    virtual boost::shared_ptr<Move> getMoveAction();
    virtual boost::shared_ptr<Move> getFastMoveAction();
    virtual boost::shared_ptr<Jump> getJumpAction();
    virtual boost::shared_ptr<Crouch> getCrouchAction();
    virtual boost::shared_ptr<Stand> getStandAction();

    // Positive sideways is toward the character's left.
    void move(float sideways, float forward);
    void moveFast(float sideways, float forward);
    void crouch();
    void stand();

    boost::shared_ptr<old_entities::Actor> getActor() const;
    boost::shared_ptr<CharacterData> getData() const { return data; }
    boost::shared_ptr<CharacterActions> getActions() const { return actions; }
    bool isCrouching() const;
    bool isDead() const;

protected:
    boost::shared_ptr<CharacterData> data;
    boost::shared_ptr<CharacterActions> actions;
};

} // namespace generic_character
