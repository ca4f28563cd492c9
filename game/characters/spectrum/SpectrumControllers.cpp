/*
 * Controls the Spectrum for the local player and for the computer. The player controller reads
 * movement and buttons, advances the ghost each frame and writes the form into the outgoing state
 * as the ability flag. The computer controller only advances the ghost and writes the same flag.
 * Both rely on the Ghost's guards, so repeated form requests do nothing.
 */
#include "game/characters/spectrum/SpectrumControllers.h"

#include <algorithm>

#include "game/characters/Targets.h"

#include "engine/world/old_entities/Entity.h"
#include "engine/world/physics/PhysicsSystem.h"
#include "game/characters/RuleServices.h"
#include "game/characters/monsters/Attack.h"
#include "game/characters/monsters/MonsterActions.h"
#include "game/characters/spectrum/LocalPlayerSpectrumEffects.h"
#include "game/characters/spectrum/Spectrum.h"
#include "game/characters/survivors/ItemActions.h"
#include "game/protocol/MonsterActionRequest.h"
#include "game/session/Controls.h"

namespace tolvek
{


LocalPlayerSpectrumController::LocalPlayerSpectrumController(boost::shared_ptr<Spectrum> spectrum,
                                                             const MonsterPlayerServices& services,
                                                             boost::shared_ptr<LocalPlayerSpectrumEffects> effects)
    : FirstPersonMonsterController(spectrum, services), spectrum(spectrum), effects(effects)
{
    // Connecting emits the present form, so the views start in it.
    Ghost& ghost = spectrum->getGhost();
    ghostFormConnection = ghost.connectGhostForm([this] { this->effects->onGhostForm(); });
    physicalFormConnection = ghost.connectPhysicalForm([this] { this->effects->onPhysicalForm(true); });
    energyFullConnection = ghost.connectEnergyFull([this] { this->effects->onEnergyFull(); });
    // A trap reset for TRAP_SHARE is requested at the start, and again on each return to ghost
    // form.
    services.traps->requestReset(TRAP_SHARE, false, 0);
    services.spectator->stopSpectating();
}

LocalPlayerSpectrumController::~LocalPlayerSpectrumController() = default;

bool LocalPlayerSpectrumController::update(float dt)
{
    if (isDeactivated())
        return true;
    // The physical form is time to walk and strike in: a long frame (a loaded
    // or hung machine) drains no more of it than the world moves the Spectrum
    // in one update. A ghost only waits for its energy, by the clock.
    Ghost& ghost = spectrum->getGhost();
    // For example, a 2-second frame while physical drains only for longestUpdate's time, while a
    // ghost gains for the full 2 seconds.
    ghost.update(ghost.isPhysical() ? std::min(dt, physics::PhysicsSystem::longestUpdate()) : dt);
    look(dt);
    const Movement movement = readMovement(slowWalkHeld, true);
    CharacterStateInfo& state = *request->state;
    // This controller never sets sprinting, so it is cleared on every frame it runs.
    state.sprinting = false;
    if (!movement.moving)
    {
        spectrum->idle();
        writeStill();
        return true;
    }
    if (movement.walk)
        spectrum->moveFast(movement.strafe, movement.forward);
    else
        spectrum->move(movement.strafe, movement.forward);
    state.normalWalk = movement.walk;
    state.still = false;
    state.strafe = movement.strafe;
    state.forward = movement.forward;
    return true;
}

void LocalPlayerSpectrumController::onPaused()
{
    slowWalkHeld = false;
    spectrum->idle();
    writeStill();
}

void LocalPlayerSpectrumController::buttonPressed(int code, int /*device*/, unsigned char /*text*/)
{
    if (isDeactivated())
        return;
    const Controls& controls = *services.controls;
    const MonsterActions& actions = *spectrum->getMonsterActions();
    const bool physical = spectrum->getGhost().isPhysical();
    // With grab and attack on one button, a trap comes first, then an object, then the attack.
    if (code == controls.grab)
    {
        // Arming needs no physical form: a ghost can arm traps but cannot grab or attack.
        if (actions.pickTrap && hasTarget(actions.pickTrap->getTarget()))
            return services.traps->requestArm(actions.pickTrap->getTarget()->getId());
        if (!physical)
            return;
        if (actions.manipulate)
        {
            actions.manipulate->grab();
            // If the grab holds nothing, the press falls through to the attack and transform
            // checks.
            if (actions.manipulate->isHolding())
                return;
        }
    }
    if (code == controls.attack && physical)
        attack();
    if (code == controls.transform)
        return transform();
    if (code == controls.slowWalk)
        slowWalkHeld = true;
}

void LocalPlayerSpectrumController::buttonReleased(int code, int /*device*/)
{
    if (code == services.controls->slowWalk)
        slowWalkHeld = false;
    // Releasing grab always lets go, in either form.
    if (code == services.controls->grab)
        letGo();
}

void LocalPlayerSpectrumController::attack()
{
    // The target id is cast straight to CharacterType, so the kill request names the character by
    // that id.
    const boost::shared_ptr<Attack> attackAction = spectrum->getMonsterActions()->attack;
    if (!attackAction)
        return;
    // Only a press that swept asks the host; a miss is asked as -1.
    if (attackAction->perform())
        services.deaths->requestKill(static_cast<CharacterType>(attackAction->getTargetId()));
}

void LocalPlayerSpectrumController::transform()
{
    Ghost& ghost = spectrum->getGhost();
    if (!ghost.isPhysical())
    {
        // The energy check lives here, not in Ghost, so only a full ghost turns physical on this
        // key.
        if (ghost.isEnergyFull())
            ghost.enterPhysicalForm();
        return;
    }
    // Only a real change lets go of any held object and requests the trap reset again;
    // enterGhostForm has already taken its cost.
    if (ghost.enterGhostForm())
    {
        letGo();
        services.traps->requestReset(TRAP_SHARE, false, 0);
    }
}

void LocalPlayerSpectrumController::writeAbilityState(CharacterStateInfo& state) const
{
    // Spectrum::applyAbilityState reads this flag as the physical form when it picks the form.
    state.abilityActive = spectrum->getGhost().isPhysical();
}

void LocalPlayerSpectrumController::deactivateKind()
{
    // Disconnecting before remove keeps a late form change from switching views that have already
    // been removed.
    ghostFormConnection.disconnect();
    physicalFormConnection.disconnect();
    energyFullConnection.disconnect();
    effects->remove();
}

LocalAiSpectrumController::LocalAiSpectrumController(boost::shared_ptr<Spectrum> spectrum)
    : LocalAiMonsterController(spectrum), spectrum(spectrum)
{
}

void LocalAiSpectrumController::advance(float elapsed)
{
    // The computer's ghost advances by the full elapsed time in either form, with no cap.
    spectrum->getGhost().update(elapsed);
}

void LocalAiSpectrumController::writeAbilityState(CharacterStateInfo& state) const
{
    state.abilityActive = spectrum->getGhost().isPhysical();
}

} // namespace tolvek
