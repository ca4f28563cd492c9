/*
 * Decides the Berserker's line of sight with a single Bullet ray between chests, each one
 * EYE_HEIGHT above its actor's position. The ray skips the collision objects of the Berserker and
 * of every survivor. nearestVisibleSurvivor sorts the survivors by distance and casts rays in that
 * order until one is clear.
 */
#include "game/characters/berserker/BerserkerSight.h"

#include <algorithm>
#include <set>
#include <vector>

#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>

#include "engine/world/old_entities/Actor.h"
#include "engine/world/physics/CollisionTester.h"
#include "game/characters/CharacterHandler.h"
#include "game/characters/monsters/Monster.h"
#include "game/characters/survivors/Human.h"

namespace tolvek
{

namespace
{

// The closest hit on anything but the given objects.
class IgnoringRayCallback : public btCollisionWorld::ClosestRayResultCallback
{
public:
    IgnoringRayCallback(const btVector3& from, const btVector3& to, std::set<const btCollisionObject*> ignored)
        : ClosestRayResultCallback(from, to), ignored(std::move(ignored))
    {
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        // The filter runs at the broadphase, so ignored objects are never tested against the ray;
        // every other object falls back to the base test.
        if (ignored.count(static_cast<const btCollisionObject*>(proxy->m_clientObject)))
            return false;
        return ClosestRayResultCallback::needsCollision(proxy);
    }

private:
    std::set<const btCollisionObject*> ignored;
};

btVector3 chest(const algebra::Vector3d& position)
{
    // Example: for an actor at (3, 0, 4), the ray starts or ends at (3, 1, 4).
    return btVector3(position.getX(), position.getY() + BerserkerSight::EYE_HEIGHT, position.getZ());
}

} // namespace

BerserkerSight::BerserkerSight(boost::shared_ptr<CharacterHandler> characters,
                               boost::shared_ptr<physics::CollisionTester> collisionTester)
    : characters(characters), collisionTester(collisionTester)
{
}

bool BerserkerSight::canSee(const Monster& berserker, const Human& survivor) const
{
    // The target and all other survivors are ignored too, so only the rest of the world can block
    // the ray, and one survivor never hides another.
    std::set<const btCollisionObject*> ignored{berserker.getActor()->getCollisionObject().get()};
    for (const auto& entry : characters->getHumans())
        if (entry.second)
            ignored.insert(entry.second->getActor()->getCollisionObject().get());
    const btVector3 from = chest(berserker.getActor()->getPosition());
    const btVector3 to = chest(survivor.getActor()->getPosition());
    IgnoringRayCallback callback(from, to, std::move(ignored));
    // Sight is the negation of rayTest's answer, so a reported hit means no sight.
    return !collisionTester->rayTest(from, to, callback);
}

boost::shared_ptr<Human> BerserkerSight::nearestVisibleSurvivor(const Monster& berserker) const
{
    // Nearest first; a survivor out of sight gives way to the next nearest.
    std::vector<std::pair<float, boost::shared_ptr<Human>>> byDistance;
    const algebra::Vector3d position = berserker.getActor()->getPosition();
    for (const auto& entry : characters->getHumans())
        if (entry.second)
            byDistance.emplace_back((entry.second->getActor()->getPosition() - position).length(), entry.second);
    // Worked case: with survivors at 4 and 9 units and the nearer one behind a wall, the one at 9
    // is returned. At most one ray is cast per survivor.
    std::sort(byDistance.begin(), byDistance.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& candidate : byDistance)
        if (canSee(berserker, *candidate.second))
            return candidate.second;
    return boost::shared_ptr<Human>();
}

} // namespace tolvek
