/*
 * Builds the Statue monster around a component entity that holds its point of view, mode, view,
 * speed, physics, stage and sounds. An EntityUpdater registered in the core ticks that entity.
 * Received states come in through setStateInfo or applyRemoteMonsterInfo; applyState moves, turns
 * and poses the actor, and applyAbilityState changes the mode. getMonsterInfo writes the current
 * mode into the outgoing record. setMode and getMode go through the StatueStateComponent. shutdown
 * unhooks the updater and then uninitialises the entity.
 */
#include "game/characters/statue/Statue.h"

#include <stdexcept>

#include <boost/make_shared.hpp>

#include "engine/world/animations/Animation.h"
#include "engine/world/core/Core.h"
#include "engine/world/generic_character/CharacterActions.h"
#include "engine/world/old_entities/Actor.h"
#include "game/characters/ActorViewComponent.h"
#include "game/characters/EntityUpdater.h"
#include "game/characters/statue/PovComponent.h"
#include "game/characters/statue/StageComponent.h"
#include "game/characters/statue/StatueClonesSystem.h"
#include "game/characters/statue/StatueMessages.h"
#include "game/characters/statue/StatuePhysicsComponent.h"
#include "game/characters/statue/StatueRules.h"
#include "game/characters/statue/StatueSpeedComponent.h"
#include "game/characters/statue/StatueStateComponent.h"
#include "game/protocol/CharacterStateInfo.h"
#include "game/protocol/MonsterInfo.h"

namespace tolvek
{

// Out-of-line definition of the constexpr array, which pre-C++17 rules need where CLIPS is
// odr-used, as in the constructor's loop.
constexpr const char Statue::CLIPS[6][16];

Statue::Statue(boost::shared_ptr<generic_character::CharacterData> data,
               boost::shared_ptr<generic_character::CharacterActions> actions,
               boost::shared_ptr<MonsterActions> monsterActions, boost::shared_ptr<StatueClonesSystem> clonesSystem,
               const std::string& stageName, bool blackLakeWoods, Parts parts)
    : Monster(data, actions, monsterActions), clonesSystem(clonesSystem),
      entity(boost::make_shared<entities::Entity>()), clock(parts.clock), core(parts.core)
{
    clonesSystem->setCloneLimit(statue_rules::cloneLimit(blackLakeWoods));
    const boost::shared_ptr<old_entities::Actor> actor = getActor();
    // Clips are kept in CLIPS order, and the first missing one throws before any component is
    // built.
    for (const char* clip : CLIPS)
    {
        auto animation = actor->getAnimation(clip);
        if (!animation)
            throw std::runtime_error(std::string("The Statue has no animation \"") + clip + "\"");
        animations.add(animation);
    }
    // A new Statue traps unseen and passes through characters.
    actor->disableCollisions();

    entity->addComponent(boost::make_shared<PovComponent>());
    entity->addComponent(boost::make_shared<StatueStateComponent>());
    entity->addComponent(boost::make_shared<ActorViewComponent>(parts.views));
    entity->addComponent(boost::make_shared<StatueSpeedComponent>(actions->move));
    entity->addComponent(boost::make_shared<StatuePhysicsComponent>(actor));
    entity->addComponent(boost::make_shared<StageComponent>(stageName, blackLakeWoods));
    entity->addComponent(boost::make_shared<StatueMusicsAndSoundsComponent>(parts.sounds));
    // Initialised only once all seven components are in, so each finds the parts it needs.
    entity->initialise();

    updater = boost::make_shared<EntityUpdater>(entity);
    // Without a core nothing ticks the entity, so the caller must update it.
    if (core)
        core->addEventHandler(updater, "Ingame");
    clonesSystem->setHighlight(0.0f);
}

Statue::~Statue() = default;

void Statue::setStateInfo(boost::shared_ptr<CharacterStateInfo> state)
{
    // The base record is set first, then position and pose are applied, then the mode.
    Monster::setStateInfo(state);
    applyState(*state);
    applyAbilityState(state);
}

boost::shared_ptr<MonsterInfo> Statue::getMonsterInfo()
{
    boost::shared_ptr<MonsterInfo> info = Monster::getMonsterInfo();
    // A missing state record leaves the info as the base returned it.
    if (info->state)
        info->state->statueState = getMode();
    return info;
}

void Statue::applyAbilityState(boost::shared_ptr<CharacterStateInfo> state)
{
    // setMode is called only when the received mode differs from the current one, so a repeated
    // mode leaves the state component alone.
    if (state && state->statueState != getMode())
        setMode(state->statueState);
}

void Statue::applyRemoteMonsterInfo(boost::shared_ptr<MonsterInfo> info)
{
    Monster::setStateInfo(info->state);
    // Keep the record itself, as the base does.
    if (info->state)
    {
        applyState(*info->state);
        applyAbilityState(info->state);
    }
}

algebra::Vector3d Statue::getReceivedPosition()
{
    const boost::shared_ptr<MonsterInfo> info = Monster::getMonsterInfo();
    // Before any state has arrived this falls back to where the actor stands.
    return info->state ? info->state->position.toVector3d() : getActor()->getPosition();
}

void Statue::setMode(int mode)
{
    entity->getComponent<StatueStateComponent>()->setMode(mode);
}

int Statue::getMode() const
{
    return entity->getComponent<StatueStateComponent>()->getMode();
}

void Statue::addHuman(boost::shared_ptr<Human> human)
{
    entity->addMessage(boost::make_shared<HumanAddedMessage>(human));
    clonesSystem->addHuman(human);
}

void Statue::notifyTrapArmed()
{
    entity->addMessage(boost::make_shared<TrapArmedMessage>());
}

void Statue::shutdown()
{
    // The updater leaves the core before the entity is uninitialised.
    if (core)
        core->removeEventHandler(updater);
    entity->uninitialise();
}

void Statue::applyState(const CharacterStateInfo& state)
{
    const double now = clock();
    // The first call starts both clocks at now, so with a positive interval it returns at the
    // check below. Trace with interval 1.0 and calls at 10, 10.5 and 11.2: 10 starts the clocks,
    // 10.5 is skipped, and 11.2 is applied and becomes the new throttle start.
    if (!clockStarted)
    {
        clockStarted = true;
        clockStart = now;
        throttleStart = now;
    }
    if (now - throttleStart < stateInterval)
        return;
    const std::string clip = statue_rules::animationFor(state.forward, state.strafe);
    const boost::shared_ptr<old_entities::Actor> actor = getActor();
    algebra::Quaternion orientation = state.orientation.toQuaternion();
    // A zero-length received orientation keeps the actor's current one instead of normalising
    // zero.
    if (orientation.length() > 0)
        orientation.normalise();
    else
        orientation = actor->getOrientation();
    actor->moveTo(state.position.toVector3d(), -1.0f);
    actor->rotateTo(orientation, -1.0f);
    actor->enqueueAnimation(actor->getAnimation(clip));
    // Frozen in the pose of this moment until the next application.
    const float pose = static_cast<float>(now - clockStart);
    for (const auto& animation : animations)
    {
        animation->setSpeed(0, true);
        animation->setTimePosition(pose);
    }
    throttleStart = now;
}

} // namespace tolvek
