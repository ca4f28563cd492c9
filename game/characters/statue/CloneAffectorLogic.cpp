/*
 * Decides, once per update, which survivors see a statue clone and how fast their flashlights wear
 * it down. witnessesOf turns living survivors into plain witness records, and physicsCloneLine
 * supplies the line-of-sight test. exposeClone combines distance, facing and the line into a seen
 * flag and a damage rate. CloneAffectorLogic runs these each update, tells the clone's other parts
 * to switch the highlight, and passes the rate to the life component.
 */
#include "game/characters/statue/CloneAffectorLogic.h"

#include <boost/make_shared.hpp>

#include "engine/core/entities/Entity.h"
#include "engine/world/old_entities/Actor.h"
#include "engine/world/core/Core.h"
#include "game/characters/ClearLine.h"
#include "game/characters/statue/CloneFigure.h"
#include "game/characters/statue/CloneMessages.h"
#include "game/characters/statue/CloneParts.h"
#include "game/characters/survivors/Human.h"
#include "game/protocol/HumanInfo.h"

namespace tolvek
{

namespace
{

const float SIGHT_DISTANCE = 30.0f;
const float AFFECT_REACH = 3.0f;
const float FACING = 0.9f;
const float MIN_BATTERY = 0.2f;
const float FIRST_RATE = 1.25f;
const float MORE_RATE = 0.25f;

} // namespace

CloneExposure exposeClone(const algebra::Vector3d& clonePosition, const btCollisionObject* cloneBody,
                          const std::vector<CloneWitness>& witnesses, const CloneLine& line)
{
    CloneExposure exposure;
    for (const CloneWitness& witness : witnesses)
    {
        const algebra::Vector3d toClone = clonePosition - witness.position;
        const float distance = toClone.horizontalLength();
        // The cheap checks run first. The line test runs only for witnesses within range that are
        // either within 3 units or facing the clone.
        if (distance > SIGHT_DISTANCE)
            continue;
        const bool facing = algebra::dot(witness.view, algebra::normalised(toClone)) >= FACING;
        if (distance > AFFECT_REACH && !facing)
            continue;
        if (!line(witness, clonePosition, cloneBody))
            continue;
        exposure.seen = true;
        // Example: two survivors at 2 units, facing the clone, with lights on and battery 0.5 give
        // a rate of 1.25 and then 1.5. A third survivor at 2 units who is not facing only sets
        // seen. An empty witness list leaves seen false and rate 0.
        if (distance <= AFFECT_REACH && facing && witness.flashlightOn && witness.battery >= MIN_BATTERY)
            exposure.rate = exposure.rate > 0 ? exposure.rate + MORE_RATE : FIRST_RATE;
    }
    return exposure;
}

CloneLine physicsCloneLine(boost::shared_ptr<core::Core> core)
{
    return [core](const CloneWitness& witness, const algebra::Vector3d& clone, const btCollisionObject* body) {
        auto tester = core->getCollisionTester();
        // Without a collision tester every line counts as clear.
        return !tester || clearLine(*tester, witness.position, clone, {witness.body, body});
    };
}

std::vector<CloneWitness> witnessesOf(const utils::PointerList<Human>& survivors)
{
    std::vector<CloneWitness> witnesses;
    for (const auto& survivor : survivors)
    {
        if (!survivor || survivor->isDead())
            continue;
        auto actor = survivor->getActor();
        CloneWitness witness;
        witness.position = actor->getPosition();
        witness.view = actor->getOrientation() * survivor->getInfo()->lookDirection.toVector3d();
        witness.flashlightOn = survivor->getInfo()->flashlightOn;
        witness.battery = survivor->getBattery();
        witness.body = actor->getCollisionObject().get();
        witnesses.push_back(witness);
    }
    return witnesses;
}

CloneAffectorLogic::CloneAffectorLogic(Witnesses witnesses, CloneLine line) : witnesses(witnesses), line(line)
{
    required.push_back(typeid(CloneLifeComponent));
    required.push_back(typeid(CloneObjectComponent));
}

void CloneAffectorLogic::initialise()
{
    life = getEntity()->getComponent<CloneLifeComponent>();
    object = getEntity()->getComponent<CloneObjectComponent>();
}

void CloneAffectorLogic::update(float dt)
{
    const CloneFigure& figure = *object->getFigure();
    // A highlight message goes out on every update, either enable or disable. At rate 1.25 and dt
    // 0.1 the clone loses 0.125, so one lit survivor takes a clone from the full 10 to zero in 8
    // seconds.
    const CloneExposure exposure = exposeClone(figure.getPosition(), figure.getBody(), witnesses(), line);
    if (exposure.seen)
        getEntity()->addMessage(boost::make_shared<EnableCloneHighlight>());
    else
        getEntity()->addMessage(boost::make_shared<DisableCloneHighlight>());
    if (exposure.rate > 0)
        life->damage(exposure.rate * dt);
}

} // namespace tolvek
