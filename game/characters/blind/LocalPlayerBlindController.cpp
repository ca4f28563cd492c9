/*
 * Drives the Blind for its own player. Construction asks for a scare-trap reset, stops spectating,
 * and turns on the BlindView compositor and the light. Each frame, update feeds look and movement
 * into the monster and its state request. Buttons track slow walk and ask for a kill after a
 * successful attack. deactivate undoes the set-up once.
 */
#include "game/characters/blind/LocalPlayerBlindController.h"

#include <OgreCompositorInstance.h>

#include "engine/media/graphics/PostProcessingSystem.h"

#include "engine/world/old_entities/Actor.h"
#include "game/characters/monsters/Attack.h"
#include "game/characters/LoaderServices.h"
#include "game/characters/monsters/Monster.h"
#include "game/characters/monsters/MonsterLight.h"
#include "game/characters/monsters/MonsterActions.h"
#include "game/characters/monsters/MonsterRuleSeams.h"
#include "game/characters/RuleServices.h"
#include "game/session/Controls.h"
#include "game/protocol/CharacterStateInfo.h"
#include "game/protocol/MonsterActionRequest.h"

namespace tolvek
{

LocalPlayerBlindController::LocalPlayerBlindController(boost::shared_ptr<Monster> blind, const Services& services,
                                                       bool blackLakeWoods, bool factory)
    : LocalPlayerWalkingMonsterController(blind, services.camera, services.controls), services(services)
{
    // Example: in Black Lake Woods or the factory the interval is 180 instead of 200. The share is
    // 0.5 on every stage.
    const bool flagged = blackLakeWoods || factory;
    services.scareTraps->requestReset(TRAP_SHARE, true, flagged ? TRAP_INTERVAL_ON_FLAGGED_STAGES : TRAP_INTERVAL);
    services.spectating->stopSpectating();
    // Post-processing and the light may be empty where nothing is drawn, so both are guarded.
    if (services.postProcessing)
    {
        view = services.postProcessing->addCompositor(VIEW);
        view->setEnabled(true);
    }
    if (services.light)
        services.light->setVisible(true);
}

LocalPlayerBlindController::~LocalPlayerBlindController() = default;

void LocalPlayerBlindController::deactivate()
{
    // The flag makes deactivate run once, so the actor is not destroyed twice. update also does
    // nothing afterwards.
    if (deactivated)
        return;
    deactivated = true;
    stopCamera();
    if (services.light)
        services.light->remove();
    monster->getActor()->destroy();
    if (view)
    {
        view->setEnabled(false);
        services.postProcessing->removeCompositor(VIEW);
        // Clearing the pointer keeps the removed compositor from being touched again.
        view = nullptr;
    }
}

bool LocalPlayerBlindController::update(float dt)
{
    if (deactivated)
        return true;
    look(dt);
    const Movement movement = readMovement(slowWalkHeld);
    if (!movement.moving)
    {
        // Without movement the Blind halts, and the state request is left as it was.
        stayStill();
        return true;
    }
    CharacterStateInfo& state = *request->state;
    // A walk picks the fast move and anything else the plain move. Sprinting is always reported
    // false.
    if (movement.walk)
        monster->moveFast(movement.strafe, movement.forward);
    else
        monster->move(movement.strafe, movement.forward);
    state.still = false;
    state.normalWalk = movement.walk;
    state.sprinting = false;
    state.strafe = movement.strafe;
    state.forward = movement.forward;
    return true;
}

void LocalPlayerBlindController::onPaused()
{
    // Pausing halts the Blind in place.
    stayStill();
}

void LocalPlayerBlindController::buttonPressed(int code, int /*device*/, unsigned char /*text*/)
{
    if (code == controls->slowWalk)
        slowWalkHeld = true;
    if (code == controls->attack)
    {
        // Only a press that swept asks the host: one during the cool-down would
        // repeat the last request, and the host answers each one to everybody.
        const boost::shared_ptr<Attack> attack = monster->getMonsterActions()->attack;
        // A failed sweep sends nothing. A successful one names its target by casting the target id
        // to a character type.
        if (attack && attack->perform())
            services.deaths->requestKill(static_cast<CharacterType>(attack->getTargetId()));
    }
}

void LocalPlayerBlindController::buttonReleased(int code, int /*device*/)
{
    if (code == controls->slowWalk)
        slowWalkHeld = false;
}

} // namespace tolvek
