/*
 * Each run takes the mark off the previous target. It then casts an aim ray from the camera up to
 * REACH and marks the hit entity with a custom shader value when it qualifies. For items that
 * means a non-actor object in the mask range; for bodies it means an actor with BODY_MASK.
 * getTarget turns the remembered target back into a shared pointer.
 */
#include "game/rules/PickActions.h"

#include "engine/world/generic_character/CharacterData.h"
#include "engine/world/old_entities/Actor.h"
#include "engine/world/old_entities/EntitySystem.h"
#include "engine/world/old_entities/Object.h"

namespace tolvek
{

PickItemAction::PickItemAction(boost::shared_ptr<generic_character::CharacterData> state,
                               boost::shared_ptr<physics::CollisionTester> tester, Ogre::Camera* camera, int minMask,
                               int maxMask, int idleValue, int aimedValue)
    : state(state), tester(tester), camera(camera), minMask(minMask), maxMask(maxMask), idleValue(idleValue),
      aimedValue(aimedValue)
{
}

void PickItemAction::run()
{
    // Only an old target whose mask is still in range goes back to idle. An object whose mask
    // changed since then keeps whatever value it has now.
    if (old_entities::Entity* old = target.get())
        if (picks(old->getMask()))
            old->setCustomParameter(idleValue);
    target.clear();
    // A dead character marks nothing, and the target stays cleared.
    if (state->dead)
        return;
    const AimHit hit = aimFromCamera(*tester, camera, state->actor->getCollisionObject().get(), REACH);
    if (!hit.entity || hit.entity->isActor() || !picks(hit.entity->getMask()))
        return;
    target.set(hit.entity);
    hit.entity->setCustomParameter(aimedValue);
}

boost::shared_ptr<old_entities::Entity> PickItemAction::getTarget() const
{
    old_entities::Entity* entity = target.get();
    // Looks the entity up by id in the entity system, so the caller gets an owning pointer rather
    // than one wrapped around the raw pointer.
    return entity ? old_entities::EntitySystem::getInstance()->getObject(entity->getId()) : nullptr;
}

PickDeadAction::PickDeadAction(boost::shared_ptr<generic_character::CharacterData> state,
                               boost::shared_ptr<physics::CollisionTester> tester, Ogre::Camera* camera)
    : state(state), tester(tester), camera(camera)
{
}

void PickDeadAction::run()
{
    if (old_entities::Entity* old = target.get())
        if (old->getMask() == BODY_MASK)
            old->setCustomParameter(IDLE_VALUE);
    target.clear();
    if (state->dead)
        return;
    const AimHit hit = aimFromCamera(*tester, camera, state->actor->getCollisionObject().get(), REACH);
    if (!hit.entity || !hit.entity->isActor() || hit.entity->getMask() != BODY_MASK)
        return;
    target.set(hit.entity);
    hit.entity->setCustomParameter(AIMED_VALUE);
}

boost::shared_ptr<old_entities::Entity> PickDeadAction::getTarget() const
{
    old_entities::Entity* entity = target.get();
    // The no-op deleter means the returned pointer neither frees the body nor keeps it alive.
    return entity ? boost::shared_ptr<old_entities::Entity>(entity, [](old_entities::Entity*) {}) : nullptr;
}

} // namespace tolvek
