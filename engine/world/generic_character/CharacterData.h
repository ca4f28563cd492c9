#pragma once

#include <boost/shared_ptr.hpp>

namespace old_entities
{
class Actor;
}

namespace generic_character
{

// What a character and all its actions share: the actor, the speeds the move
// actions copy when they are made, and the posture flags.
class CharacterData
{
public:
    explicit CharacterData(boost::shared_ptr<old_entities::Actor> actor);
    virtual ~CharacterData() = default;

    boost::shared_ptr<old_entities::Actor> actor;
    float moveSpeed = 0;
    float crouchedMoveSpeed = 0;
    float fastMoveSpeed = 0;
    float crouchedFastMoveSpeed = 0;
    // From a jump or a detected fall until the landing has played out.
    bool inAir = false;
    bool crouching = false;
    bool jumping = false;
    bool dead = false;
};

} // namespace generic_character
