/*
 * Fills the Berserker's energy while it is out of a frenzy, faster for each survivor it can see
 * within range, and announces when the energy first reaches the teleport cost and the frenzy cost.
 * It runs as an event handler at FREQUENCY. onStageLoaded binds it to the stage's monster only if
 * that monster is a Berserker, and onStageUnloaded drops it, so handle does nothing without one.
 * Each survivor's share comes from an exponential curve over distance. The curve is replaced with
 * a forest range on one stage and restored on unload.
 */
#include "game/characters/berserker/BerserkerEnergyRegenerationSystem.h"

#include <boost/make_shared.hpp>

#include "engine/world/old_entities/Actor.h"
#include "game/characters/CharacterHandler.h"
#include "game/characters/Energy.h"
#include "game/characters/Interpolator.h"
#include "game/characters/berserker/Berserker.h"
#include "game/characters/berserker/BerserkerSight.h"
#include "game/characters/survivors/Human.h"

namespace tolvek
{

BerserkerEnergyRegenerationSystem::BerserkerEnergyRegenerationSystem(boost::shared_ptr<CharacterHandler> characters,
                                                                     boost::shared_ptr<BerserkerSight> sight)
    : events::EventHandler(FREQUENCY), characters(characters), sight(sight)
{
    // The default range and curve apply until a forest stage is loaded.
    setCurve(RANGE, CURVE_END);
}

BerserkerEnergyRegenerationSystem::~BerserkerEnergyRegenerationSystem() = default;

bool BerserkerEnergyRegenerationSystem::handle(float dt)
{
    if (!berserker || berserker->isInFrenzy())
        return true;
    const float before = energy->getCurrent();
    // The gain is set again on every tick as the 0.04 base plus each seen survivor's share, so it
    // drops back to the base as soon as no one is seen.
    const float gain = Berserker::BASE_GAIN + survivorsGain();
    energy->setGain(gain);
    energy->gainFor(dt);
    const float now = energy->getCurrent();
    // Only a crossing fires a signal. For example, with a teleport cost of 1, going from 0.98 to
    // 1.01 fires once and staying above does not fire again. After a frenzy spends the energy, it
    // can fire again.
    if (before < berserker->getTeleportCost() && now >= berserker->getTeleportCost())
        teleportAvailable();
    if (before < berserker->getFrenzyCost() && now >= berserker->getFrenzyCost())
        frenzyAvailable();
    return true;
}

float BerserkerEnergyRegenerationSystem::survivorsGain()
{
    float sum = 0;
    const algebra::Vector3d position = berserker->getActor()->getPosition();
    for (const auto& entry : characters->getHumans())
    {
        const boost::shared_ptr<Human>& survivor = entry.second;
        // Empty entries in the humans map are skipped.
        if (!survivor)
            continue;
        const float distance = (survivor->getActor()->getPosition() - position).length();
        // A survivor counts only when both within range and in sight. It is then marked as seen,
        // and one marked before that fails either test is unmarked, so the mark follows the
        // current sight.
        if (distance <= range && sight->canSee(*berserker, *survivor))
        {
            sum += sightGain(distance);
            survivor->markSeenByBerserker();
        }
        else if (survivor->isSeenByBerserker())
            survivor->unmarkSeenByBerserker();
    }
    return sum;
}

float BerserkerEnergyRegenerationSystem::sightGain(float distance) const
{
    return gainCurve->evaluate(distance);
}

void BerserkerEnergyRegenerationSystem::onStageLoaded(bool blackLakeWoods)
{
    const boost::shared_ptr<Berserker> monster = boost::dynamic_pointer_cast<Berserker>(characters->getMonster());
    if (monster)
    {
        berserker = monster;
        energy = monster->getEnergy();
        energy->clampCurrent(0);
        // The gain starts at the base before any survivor is counted.
        energy->setGain(Berserker::BASE_GAIN);
    }
    // The forest curve replaces the default only on that stage; unload restores the default for
    // the next one.
    if (blackLakeWoods)
        setCurve(FOREST_RANGE, FOREST_CURVE_END);
}

void BerserkerEnergyRegenerationSystem::onStageUnloaded()
{
    // Dropping both pointers makes handle return at once until a Berserker is bound again.
    energy.reset();
    berserker.reset();
    setCurve(RANGE, CURVE_END);
}

boost::signals2::connection
BerserkerEnergyRegenerationSystem::connectFrenzyAvailable(const AvailableSignal::slot_type& slot)
{
    return frenzyAvailable.connect(slot);
}

boost::signals2::connection
BerserkerEnergyRegenerationSystem::connectTeleportAvailable(const AvailableSignal::slot_type& slot)
{
    return teleportAvailable.connect(slot);
}

void BerserkerEnergyRegenerationSystem::setCurve(float newRange, float curveEnd)
{
    // The range test and the curve both take the new range, so they always agree on where the gain
    // ends.
    range = newRange;
    gainCurve = boost::make_shared<ExponentialInterpolator>(0.0f, CURVE_START, newRange, curveEnd, CURVE_EXPONENT);
}

} // namespace tolvek
