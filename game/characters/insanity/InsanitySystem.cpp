/*
 * Runs the local survivor's insanity meter on each handled tick. It works out a rate per second
 * from InsanityWorld, adds rate times elapsed time to an Energy, and moves the front waiting
 * effect to the active list once the meter passes that effect's threshold. Event handlers add
 * fixed amounts between ticks, and reset returns the meter, the monster view and every effect to
 * their starting state.
 */
#include "game/characters/insanity/InsanitySystem.h"

#include "engine/world/old_entities/Actor.h"
#include "engine/world/old_entities/Object.h"
#include "game/characters/Energy.h"
#include "game/characters/insanity/InsanityEffect.h"
#include "game/characters/insanity/InsanityWorld.h"
#include "game/characters/survivors/Human.h"
#include "game/protocol/GameSettings.h"

namespace tolvek
{

namespace
{

const float FLASHLIGHT_TERM = -0.75f;
const float SURVIVOR_TERM = -0.3f;
const float MONSTER_TERM = 1.5f;
const float VIEW_CONE = 0.9f;
const float OBJECT_HIT_RANGE = 2.0f;

} // namespace

InsanitySystem::InsanitySystem(boost::shared_ptr<GameSettings> settings, boost::shared_ptr<InsanityWorld> world)
    : events::EventHandler(20.0f), settings(settings), world(world),
      insanity(new Energy(maximum, 1.0f, 0.0f, 0.0f))
{
}

InsanitySystem::~InsanitySystem() = default;

void InsanitySystem::addEffect(boost::shared_ptr<InsanityEffect> effect)
{
    waiting.push_back(effect);
}

void InsanitySystem::setLocalHuman(boost::shared_ptr<Human> human)
{
    // A new local human starts from an empty meter.
    insanity->clampCurrent(0);
    localHuman = human;
}

bool InsanitySystem::allowed() const
{
    return settings->insanityAllowed;
}

bool InsanitySystem::handle(float elapsed)
{
    // When insanity is disallowed or there is no local human, the meter does not move and no
    // active effect steps.
    if (!allowed() || !localHuman)
        return true;
    insanity->setGain(computeRate());
    insanity->clampCurrent(insanity->getCurrent() + insanity->getGain() * elapsed);
    // At most one effect switches on per tick, and only once the meter is strictly above its
    // threshold. If a jump passes several thresholds, the rest follow on later ticks.
    if (!waiting.empty() && insanity->getCurrent() > waiting.front()->getThreshold())
    {
        active.push_back(waiting.front());
        waiting.pop_front();
    }
    for (const auto& effect : active)
        effect->step(elapsed);
    return true;
}

float InsanitySystem::computeRate()
{
    float rate = baseRate;
    if (world->isFlashlightOn(*localHuman))
        rate += FLASHLIGHT_TERM;
    for (float distance : world->survivorsInSight(*localHuman))
        if (distance < survivorRange)
            rate += SURVIVOR_TERM;
    // Example: flashlight on and two survivors within 10 units give 1 − 0.75 − 0.6 = −0.35, so the
    // meter falls. The monster in view adds 1.5, which makes the rate 1.15 per second.
    return rate + monsterTerm();
}

float InsanitySystem::monsterTerm()
{
    const InsanityWorld::MonsterFacts monster = world->getMonster();
    if (!monster.present)
        return 0;
    if (!monster.frightening)
    {
        switchMonsterViewOff();
        return 0;
    }
    // The monster counts only within 10 units, inside a cone where the cosine to the look
    // direction exceeds 0.9 (about 26°), and with a clear line from the camera.
    const algebra::Vector3d eye = world->getCameraPosition();
    const algebra::Vector3d toMonster = monster.position - eye;
    const float distance = toMonster.length();
    if (distance > monsterRange)
    {
        switchMonsterViewOff();
        return 0;
    }
    // At the camera itself there is no direction to look along.
    if (distance > 0 && algebra::dot(world->getCameraDirection(), (1.0f / distance) * toMonster) > VIEW_CONE &&
        world->isLineClear(eye, monster.position))
    {
        // The flag makes the compositor switch on once when the monster comes into view, not on
        // every tick.
        if (!monsterViewOn)
        {
            monsterViewOn = true;
            // The Statue frightens without the picture telling.
            if (!monster.statue)
                world->showMonsterInFov(true);
        }
        // A Statue in view still adds this term, though its picture stays off.
        return MONSTER_TERM;
    }
    switchMonsterViewOff();
    return 0;
}

void InsanitySystem::switchMonsterViewOff()
{
    monsterViewOn = false;
    world->showMonsterInFov(false);
}

void InsanitySystem::add(float amount)
{
    insanity->add(amount);
}

void InsanitySystem::onTrapTriggered(const TrapSight& trapSees)
{
    if (allowed() && localHuman && trapSees(*localHuman->getActor()))
        add(trapWeight);
}

void InsanitySystem::onHumanDied(boost::shared_ptr<Human> human)
{
    if (!allowed())
        return;
    // A null human is counted as another survivor's death.
    if (human && human == localHuman)
        reset();
    else
        add(deathWeight);
}

void InsanitySystem::onObjectHit(boost::shared_ptr<old_entities::Object> object)
{
    if (!allowed() || !localHuman || !object)
        return;
    // Only objects within 2 units of the local survivor count.
    if ((object->getPosition() - world->getPosition(*localHuman)).length() < OBJECT_HIT_RANGE)
        add(objectHitWeight);
}

void InsanitySystem::onArmsGrabbed()
{
    if (allowed() && localHuman)
        add(armsWeight);
}

void InsanitySystem::onStageUnloaded()
{
    reset();
}

void InsanitySystem::reset()
{
    insanity->clampCurrent(0);
    localHuman.reset();
    switchMonsterViewOff();
    // Active effects go back ahead of the waiting ones. Because they left the front in order, the
    // list regains its original ascending order before each effect is restarted.
    waiting.splice(waiting.begin(), active);
    for (const auto& effect : waiting)
        effect->restart();
}

float InsanitySystem::getInsanity() const
{
    return insanity->getCurrent();
}

float InsanitySystem::getRate() const
{
    return insanity->getGain();
}

} // namespace tolvek
