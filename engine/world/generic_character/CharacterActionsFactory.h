#pragma once

#include <boost/shared_ptr.hpp>

#include "engine/world/generic_character/CharacterActions.h"

namespace physics
{
class CollisionTester;
}

namespace generic_character
{

class CharacterAnimationNames;
class CharacterData;
class FallSystem;

// Builds a character's standard actions and chains jump, fall and landing.
class CharacterActionsFactory
{
public:
    // The crouching shape keeps the standing shape's width and depth.
    static constexpr float CROUCH_HEIGHT_SHARE = 0.6f;
    static constexpr float JUMP_STRENGTH = 1.0f;

    CharacterActionsFactory(boost::shared_ptr<FallSystem> fallSystem,
                            boost::shared_ptr<physics::CollisionTester> collisionTester);
    virtual ~CharacterActionsFactory() = default;

    // The fall action joins the fall system; the data's speeds must be set.
    boost::shared_ptr<CharacterActions> create(boost::shared_ptr<CharacterData> data,
                                               boost::shared_ptr<CharacterAnimationNames> names);

private:
    boost::shared_ptr<FallSystem> fallSystem;
    boost::shared_ptr<physics::CollisionTester> collisionTester;
};

} // namespace generic_character
