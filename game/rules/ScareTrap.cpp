/*
 * Wraps one stage object as a scare trap. It tests whether a survivor is in range and in sight,
 * plays the scare, supplies the arming sound and swaps in a highlight material. The armed flag is
 * set from outside, and scare clears it.
 */
#include "game/rules/ScareTrap.h"

#include <cmath>
#include <iterator>

#include "engine/core/boost_wrapper/Random.h"
#include "engine/media/audio/Sound.h"
#include "engine/world/old_entities/Actor.h"
#include "engine/world/old_entities/Object.h"
#include "engine/world/physics/ClosestRayResultCallback.h"
#include "engine/world/physics/CollisionTester.h"

namespace tolvek
{

ScareTrap::ScareTrap(boost::shared_ptr<physics::CollisionTester> tester,
                     boost::shared_ptr<old_entities::Object> object, float range)
    : tester(tester), object(object), range(range)
{
}

algebra::Vector3d ScareTrap::getPosition() const
{
    return object->getPosition();
}

bool ScareTrap::canSee(const old_entities::Actor& actor) const
{
    const algebra::Vector3d from = getPosition();
    const algebra::Vector3d to = actor.getPosition();
    // Distance is measured on X and Z only, so height does not count. For example, dx 3 and dz 4
    // give 5, which is inside a range of 6.
    const float dx = to.getX() - from.getX();
    const float dz = to.getZ() - from.getZ();
    if (std::sqrt(dx * dx + dz * dz) > range)
        return false;
    physics::ClosestRayResultCallback callback;
    // The trap's and the actor's own collision objects are ignored, so the ray counts only what
    // lies between them. A hit means the view is blocked, which is why the result is negated.
    callback.addIgnored(object->getCollisionObject().get());
    callback.addIgnored(actor.getCollisionObject().get());
    return !tester->rayTest(btVector3(from.getX(), from.getY(), from.getZ()), btVector3(to.getX(), to.getY(), to.getZ()),
                            callback);
}

// The draw is not shared: copies may play different animations.
void ScareTrap::scare()
{
    // Disarmed first, so the trap fires only once until it is armed again.
    armed = false;
    const auto& animations = object->getAnimations();
    if (!animations.empty())
    {
        auto chosen = animations.begin();
        // The upper bound is size minus one: with three animations the index is 0, 1 or 2.
        std::advance(chosen, boost_wrapper::randomInt(0, static_cast<int>(animations.size()) - 1));
        object->enqueueAnimation(*chosen);
    }
    else if (object->getCollisionSound())
        object->getCollisionSound()->play();
}

boost::shared_ptr<audio::Sound> ScareTrap::getSound() const
{
    // The object's unlock sound serves as the trap's arming sound.
    return object->getUnlockSound();
}

void ScareTrap::highlight()
{
    object->setMaterial(HIGHLIGHT_MATERIAL);
}

void ScareTrap::restoreMaterials()
{
    object->restoreMaterials();
}

} // namespace tolvek
