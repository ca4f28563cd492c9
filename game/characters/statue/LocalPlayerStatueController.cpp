/*
 * Drives the Statue for the local player. The constructor attaches the local parts to the Statue's
 * entity and sets up the view, the trap reset and the arming signal. Each update feeds movement
 * into the Statue and the outgoing request. Button presses lead to grab, attack or phase-out
 * depending on the current mode, and releasing the grab key lets go. deactivate tears everything
 * down once, after which update and button presses do nothing.
 */
#include "game/characters/statue/LocalPlayerStatueController.h"

#include "game/characters/Targets.h"

#include <boost/make_shared.hpp>

#include "engine/world/old_entities/Actor.h"
#include "game/characters/LoaderServices.h"
#include "game/characters/RuleServices.h"
#include "game/characters/monsters/Attack.h"
#include "game/characters/monsters/MonsterActions.h"
#include "game/characters/monsters/MonsterLight.h"
#include "game/characters/monsters/MonsterRuleSeams.h"
#include "game/characters/statue/DestroyerLogicComponent.h"
#include "game/characters/statue/PovComponent.h"
#include "game/characters/statue/StageComponent.h"
#include "game/characters/statue/Statue.h"
#include "game/characters/statue/StatueClonesSystem.h"
#include "game/characters/statue/StatueModes.h"
#include "game/characters/statue/StatueRules.h"
#include "game/characters/survivors/ItemActions.h"
#include "game/protocol/CharacterStateInfo.h"
#include "game/protocol/MonsterActionRequest.h"
#include "game/session/Controls.h"

namespace tolvek
{


LocalPlayerStatueController::LocalPlayerStatueController(boost::shared_ptr<Statue> statue, const Services& services)
    : LocalPlayerWalkingMonsterController(statue, services.camera, services.controls), statue(statue),
      services(services)
{
    const boost::shared_ptr<entities::Entity> entity = statue->getEntity();
    const boost::shared_ptr<MonsterActions> actions = statue->getMonsterActions();
    entity->addComponent(
        boost::make_shared<LocalStatueComponent>(actions->manipulate, services.scareTraps, services.readySound));
    entity->addComponent(boost::make_shared<LocalStatueObjectViewComponent>(services.hideObjects));
    entity->addComponent(boost::make_shared<LocalStatueHumansViewComponent>());
    seeker = boost::make_shared<SeekerLogicComponent>(SeekerLogicComponent::RANGE, services.sight, services.core);
    entity->addComponent(seeker);
    // The destroyer is kept as a member because pressTransform reads its elapsed and return times.
    destroyer = boost::make_shared<DestroyerLogicComponent>(DestroyerLogicComponent::DURATION);
    entity->addComponent(destroyer);
    entity->addComponent(boost::make_shared<LocalStatueMessagesComponent>(services.transformKeyName));
    entity->addComponent(boost::make_shared<StatueCloneSpawner>(statue->getClonesSystem(), services.draws));

    entity->getComponent<PovComponent>()->setPov(PovComponent::OWN_EYES);
    statue->getClonesSystem()->setHighlight(1.0f);
    // The callback holds the Statue weakly, so the arming service does not keep it alive, and a
    // signal that comes after the Statue is gone is dropped.
    boost::weak_ptr<Statue> weakStatue = statue;
    armedConnection = services.arming->connectArmed([weakStatue] {
        if (auto held = weakStatue.lock())
            held->notifyTrapArmed();
    });

    const std::string& stage = entity->getComponent<StageComponent>()->getStageName();
    // The trap share is reset to the stage's first share at once, and any earlier spectating is
    // stopped.
    services.scareTraps->requestReset(statue_rules::firstTrapShare(stage), false, 0.0f);
    services.spectating->stopSpectating();
    if (services.light)
        services.light->setVisible(true);
    // A Statue taken over while seeking or destroying goes on from there:
    // the new parts start their mode's logic, and the pace that adding them
    // reset is the mode's again.
    if (statue->getMode() != TRAPPER)
        statue->setMode(statue->getMode());
}

LocalPlayerStatueController::~LocalPlayerStatueController()
{
    armedConnection.disconnect();
    secondConnection.disconnect();
}

void LocalPlayerStatueController::deactivate()
{
    // deactivate runs only once, and the same flag makes update and buttonPressed do nothing
    // afterwards. The signals are disconnected here and again in the destructor.
    if (deactivated)
        return;
    deactivated = true;
    stopCamera();
    if (services.light)
        services.light->remove();
    statue->getActor()->destroy();
    statue->shutdown();
    armedConnection.disconnect();
    secondConnection.disconnect();
}

bool LocalPlayerStatueController::update(float dt)
{
    if (deactivated)
        return true;
    look(dt);
    const Movement movement = readMovement(false);
    // A still Statue returns early, so the request's movement fields are written only while it
    // moves.
    if (!movement.moving)
    {
        stayStill();
        return true;
    }
    statue->move(movement.strafe, movement.forward);
    CharacterStateInfo& state = *request->state;
    state.still = false;
    state.normalWalk = false;
    state.sprinting = false;
    state.strafe = movement.strafe;
    state.forward = movement.forward;
    return true;
}

void LocalPlayerStatueController::onPaused()
{
    stayStill();
}

void LocalPlayerStatueController::buttonPressed(int code, int /*device*/, unsigned char /*text*/)
{
    if (deactivated)
        return;
    // These are separate ifs, so a code bound to more than one control triggers each of them.
    if (code == controls->grab)
        pressGrab();
    if (code == controls->attack)
        pressAttack();
    if (code == controls->transform)
        pressTransform();
}

void LocalPlayerStatueController::pressGrab()
{
    const boost::shared_ptr<MonsterActions> actions = statue->getMonsterActions();
    const int mode = statue->getMode();
    // In trapper and seeker modes the targeted trap is armed by its id; in destroyer mode the
    // Statue grabs instead. Any other mode does nothing.
    if (mode == TRAPPER || mode == SEEKER)
    {
        if (actions->pickTrap && hasTarget(actions->pickTrap->getTarget()))
            services.arming->requestArm(actions->pickTrap->getTarget()->getId());
    }
    else if (mode == DESTROYER && actions->manipulate)
    {
        actions->manipulate->grab();
    }
}

void LocalPlayerStatueController::pressAttack()
{
    const boost::shared_ptr<Attack> attack = statue->getMonsterActions()->attack;
    if (statue->getMode() != DESTROYER || !attack)
        return;
    // Only a swing that hit someone asks the host, never a press during the cool-down.
    if (attack->perform() && attack->getTargetId() != -1)
        services.deaths->requestKill(static_cast<CharacterType>(attack->getTargetId()));
}

void LocalPlayerStatueController::pressTransform()
{
    if (statue->getMode() != DESTROYER)
        return;
    const float elapsed = destroyer->getElapsed();
    // Example: at 12 s into the 30 s mode, if canPhaseOut allows it, returnTime becomes 12 and the
    // Statue comes back at 16 s. Switching to TRAPPER leaves the destroyer component active,
    // because its handleMessage reacts only to DESTROYER changes and its own end message. Its
    // clock therefore keeps running toward the 30 s end.
    if (!statue_rules::canPhaseOut(elapsed, destroyer->getReturnTime(), destroyer->getDuration()))
        return;
    destroyer->setReturnTime(elapsed);
    statue->setMode(TRAPPER);
    destroyer->scheduleReturn();
}

void LocalPlayerStatueController::buttonReleased(int code, int /*device*/)
{
    // A release is handled even after deactivate, unlike a press.
    if (code == controls->grab)
        letGo();
}

void LocalPlayerStatueController::writeAbilityState(CharacterStateInfo& state) const
{
    state.statueState = statue->getMode();
}

} // namespace tolvek
