/*
 * Lets code reach the 27 name fields by index through a table of pointers to members. Both at()
 * overloads share one bounds check.
 */
#include "engine/world/generic_character/CharacterAnimationNames.h"

#include <stdexcept>

namespace generic_character
{

namespace
{

// This is a pointer to a string member of CharacterAnimationNames, not to a string in any one
// object.
typedef std::string CharacterAnimationNames::*Name;

// This order defines the record order of at(). The array is sized by COUNT, so each new name field
// needs both an entry here and a larger COUNT.
const Name NAMES[CharacterAnimationNames::COUNT] = {
    &CharacterAnimationNames::idle,
    &CharacterAnimationNames::crouchedIdle,
    &CharacterAnimationNames::move,
    &CharacterAnimationNames::moveRight,
    &CharacterAnimationNames::moveLeft,
    &CharacterAnimationNames::moveSidewaysRight,
    &CharacterAnimationNames::moveSidewaysLeft,
    &CharacterAnimationNames::crouchedMove,
    &CharacterAnimationNames::crouchedMoveRight,
    &CharacterAnimationNames::crouchedMoveLeft,
    &CharacterAnimationNames::crouchedMoveSidewaysRight,
    &CharacterAnimationNames::crouchedMoveSidewaysLeft,
    &CharacterAnimationNames::fastMove,
    &CharacterAnimationNames::fastMoveRight,
    &CharacterAnimationNames::fastMoveLeft,
    &CharacterAnimationNames::fastMoveSidewaysRight,
    &CharacterAnimationNames::fastMoveSidewaysLeft,
    &CharacterAnimationNames::crouchedFastMove,
    &CharacterAnimationNames::crouchedFastMoveRight,
    &CharacterAnimationNames::crouchedFastMoveLeft,
    &CharacterAnimationNames::crouchedFastMoveSidewaysRight,
    &CharacterAnimationNames::crouchedFastMoveSidewaysLeft,
    &CharacterAnimationNames::jump,
    &CharacterAnimationNames::fall,
    &CharacterAnimationNames::land,
    &CharacterAnimationNames::crouch,
    &CharacterAnimationNames::stand,
};

// Example: index 2 gives &move, while -1 or 27 throws std::out_of_range with the index in its
// message.
Name nameAt(int index)
{
    if (index < 0 || index >= CharacterAnimationNames::COUNT)
        throw std::out_of_range("No character animation name at " + std::to_string(index));
    return NAMES[index];
}

} // namespace

std::string& CharacterAnimationNames::at(int index)
{
    // The ->* operator picks the field named by the member pointer inside this object, so writes
    // go to this object's own string.
    return this->*nameAt(index);
}

const std::string& CharacterAnimationNames::at(int index) const
{
    return this->*nameAt(index);
}

} // namespace generic_character
