#pragma once

#include <boost/shared_ptr.hpp>

namespace physics
{
class CollisionTester;
}

namespace tolvek
{

class CharacterHandler;
class Human;
class Monster;

// Whether the Berserker sees a survivor: a ray between their chests that
// nothing but characters stands in.
class BerserkerSight
{
public:
    static constexpr float EYE_HEIGHT = 1.0f;

    BerserkerSight(boost::shared_ptr<CharacterHandler> characters,
                   boost::shared_ptr<physics::CollisionTester> collisionTester);

    bool canSee(const Monster& berserker, const Human& survivor) const;
    // The nearest living survivor in sight; empty when none is.
    boost::shared_ptr<Human> nearestVisibleSurvivor(const Monster& berserker) const;

private:
    boost::shared_ptr<CharacterHandler> characters;
    boost::shared_ptr<physics::CollisionTester> collisionTester;
};

} // namespace tolvek
