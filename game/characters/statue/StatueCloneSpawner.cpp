/*
 * Places Statue clones: every second armed trap draws a nearby free spot, a random horizontal
 * facing and a random pose, then hands them to StatueClonesSystem. The spot comes from sweeping
 * the Statue's current collision shape outward through the shared collision tester, unless a
 * finder is given. The armed count is kept in the component and returns to zero after each clone
 * and whenever the Statue turns trapper again.
 */
#include "game/characters/statue/StatueCloneSpawner.h"

#include <BulletCollision/CollisionShapes/btConvexShape.h>

#include "engine/core/algebra/Quaternion.h"
#include "engine/core/boost_wrapper/Random.h"
#include "engine/core/entities/Entity.h"
#include "engine/world/core/Core.h"
#include "engine/world/old_entities/Actor.h"
#include "engine/world/physics/ClosestConvexResultCallback.h"
#include "engine/world/physics/CollisionTester.h"
#include "engine/world/physics/Conversions.h"
#include "game/characters/statue/StatueClonesSystem.h"
#include "game/characters/statue/StatueMessages.h"
#include "game/characters/statue/StatueModes.h"
#include "game/characters/statue/StatuePhysicsComponent.h"

namespace tolvek
{

namespace
{

const int ATTEMPTS = 50;
const float SPAWN_REACH = 4.0f;
const float NEAREST = 1.0f;
const float LIFT = 0.1f;

// The sweep tests against default and static objects and skips the actor's own body, so the start
// point never counts as a hit. With no tester or shape it reports 1, meaning nothing was hit.
StatueSweep actorSweep(boost::shared_ptr<old_entities::Actor> actor)
{
    return [actor](const algebra::Vector3d& from, const algebra::Vector3d& to) {
        auto tester = core::Core::getInstance()->getCollisionTester();
        auto shape = actor->getCurrentShape();
        if (!tester || !shape)
            return 1.0f;
        physics::ClosestConvexResultCallback result;
        result.m_collisionFilterMask = btBroadphaseProxy::DefaultFilter | btBroadphaseProxy::StaticFilter;
        if (auto body = actor->getCollisionObject())
            result.addIgnored(body.get());
        btTransform start(btQuaternion::getIdentity(), physics::toBtVector3(from));
        btTransform end(btQuaternion::getIdentity(), physics::toBtVector3(to));
        tester->convexSweepTest(shape, start, end, result);
        return result.hasHit() ? static_cast<float>(result.m_closestHitFraction) : 1.0f;
    };
}

} // namespace

SpawnDraws SpawnDraws::processWide()
{
    return {&boost_wrapper::randomFloat, &boost_wrapper::randomInt};
}

algebra::Vector3d findSpawnPosition(const algebra::Vector3d& statuePosition, const StatueSweep& sweep,
                                    const SpawnDraws& draws)
{
    // The sweep starts 0.1 above the Statue, but the returned point keeps the Statue's own height.
    const algebra::Vector3d start = statuePosition + LIFT * algebra::Vector3d::UNIT_Y;
    algebra::Vector3d offset;
    for (int attempt = 0; attempt < ATTEMPTS; ++attempt)
    {
        const float first = draws.randomFloat(-1, 1);
        const float second = draws.randomFloat(-1, 1);
        offset = SPAWN_REACH * algebra::normalised(algebra::Vector3d(second, 0, first));
        // Example: a fraction of 0.5 cuts the 4-unit offset to 2, which is accepted; 0.2 leaves
        // 0.8, under the 1-unit minimum, so another direction is drawn.
        offset = sweep(start, start + offset) * offset;
        if (offset.length() >= NEAREST)
            return statuePosition + offset;
    }
    // After 50 short sweeps the clone goes 1 unit out along the last direction drawn, whatever the
    // sweep found there.
    return statuePosition + algebra::normalised(offset);
}

StatueCloneSpawner::StatueCloneSpawner(boost::shared_ptr<StatueClonesSystem> clonesSystem, SpawnDraws draws,
                                       Finder finder)
    : clonesSystem(clonesSystem), draws(draws), finder(finder)
{
    required.push_back(typeid(StatuePhysicsComponent));
}

void StatueCloneSpawner::initialise()
{
    statuePhysics = getEntity()->getComponent<StatuePhysicsComponent>();
}

void StatueCloneSpawner::handleMessage(boost::shared_ptr<entities::Message> message)
{
    if (messageAs<TrapArmedMessage>(message))
    {
        onTrapArmed();
        return;
    }
    auto changed = messageAs<StateChangedMessage>(message);
    if (changed && changed->mode == TRAPPER)
        armedTraps = 0;
}

void StatueCloneSpawner::onTrapArmed()
{
    ++armedTraps;
    // With two traps per clone, the first arm leaves the count at 1 and returns; the second
    // reaches 2, spawns and resets it.
    if (armedTraps < trapsPerClone)
        return;
    const algebra::Vector3d position = findSpawnPosition();
    algebra::Vector3d direction;
    // A zero direction has no facing; draw again rather than normalise it.
    while (direction.length() == 0)
    {
        const float first = draws.randomFloat(-1, 1);
        const float second = draws.randomFloat(-1, 1);
        direction = algebra::Vector3d(second, 0, first);
    }
    const algebra::Quaternion orientation(algebra::normalised(direction));
    // Draws 0 to 600 inclusive, so the pose runs from 0 to about 20 in 601 steps; a draw of 300
    // gives about 10.
    const float pose = draws.randomInt(0, LAST_POSE) * POSE_STEP;
    clonesSystem->spawnClone(position, orientation, pose);
    armedTraps = 0;
}

algebra::Vector3d StatueCloneSpawner::findSpawnPosition() const
{
    // A given finder replaces the sweep entirely; without a physics component or actor the result
    // is a default-constructed vector.
    if (finder)
        return finder();
    auto actor = statuePhysics ? statuePhysics->getActor() : boost::shared_ptr<old_entities::Actor>();
    if (!actor)
        return algebra::Vector3d();
    return tolvek::findSpawnPosition(actor->getPosition(), actorSweep(actor), draws);
}

} // namespace tolvek
