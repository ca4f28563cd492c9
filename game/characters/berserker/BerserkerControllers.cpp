/*
 * Drives the Berserker from the local player's input. Each update advances the frenzy clock,
 * refreshes the energy view, turns the view and writes the movement into the outgoing state
 * request. The button handlers start a frenzy, grab, attack and ask for teleports. The constructor
 * links the energy system's availability signals and the Berserker's frenzy signals to the
 * effects. It also arms the traps near the monster and stops spectating. deactivateKind
 * disconnects all four links before removing the effects, so no slot runs on removed effects.
 */
#include "game/characters/berserker/BerserkerControllers.h"

#include <algorithm>

#include "engine/world/generic_character/Idle.h"
#include "engine/world/physics/PhysicsSystem.h"
#include "game/characters/Energy.h"
#include "game/characters/RuleServices.h"
#include "game/characters/berserker/Berserker.h"
#include "game/characters/berserker/BerserkerEnergyRegenerationSystem.h"
#include "game/characters/berserker/BerserkerTeleportSystem.h"
#include "game/characters/berserker/LocalPlayerBerserkerEffects.h"
#include "game/characters/monsters/Attack.h"
#include "game/characters/monsters/MonsterActions.h"
#include "game/characters/survivors/ItemActions.h"
#include "game/protocol/MonsterActionRequest.h"
#include "game/session/Controls.h"
#include "game/session/MessageSystem.h"

namespace tolvek
{

LocalPlayerBerserkerController::LocalPlayerBerserkerController(
    boost::shared_ptr<Berserker> berserker, const MonsterPlayerServices& services,
    boost::shared_ptr<LocalPlayerBerserkerEffects> effects,
    boost::shared_ptr<BerserkerEnergyRegenerationSystem> regeneration,
    boost::shared_ptr<BerserkerTeleportSystem> teleports)
    : FirstPersonMonsterController(berserker, services), berserker(berserker), effects(effects), teleports(teleports)
{
    // The lambdas capture this; the scoped connections cut them when the controller is destroyed,
    // or earlier in deactivateKind.
    frenzyHint = regeneration->connectFrenzyAvailable([this] { this->effects->onFrenzyAvailable(); });
    teleportHint = regeneration->connectTeleportAvailable([this] { this->effects->onTeleportAvailable(); });
    // Connecting emits the present state, so the views start in it.
    frenzyStartedConnection = berserker->connectFrenzyStarted([this] { this->effects->onFrenzyStarted(); });
    frenzyEndedConnection = berserker->connectFrenzyEnded([this] { this->effects->onFrenzyEnded(); });
    services.traps->armTrapsNearMonster();
    services.spectator->stopSpectating();
}

LocalPlayerBerserkerController::~LocalPlayerBerserkerController() = default;

bool LocalPlayerBerserkerController::update(float dt)
{
    // A deactivated controller still returns true but does nothing, so the frenzy clock stops with
    // it.
    if (isDeactivated())
        return true;
    // The frenzy is time to run and strike in: a long frame (a loaded or hung
    // machine) spends no more of it than the world moves the Berserker in one
    // update, so a slow frame rate does not end the frenzy before it arrives.
    berserker->advanceFrenzy(std::min(dt, physics::PhysicsSystem::longestUpdate()));
    effects->updateEnergyView();
    look(dt);
    const Movement movement = readMovement(slowWalkHeld, false);
    CharacterStateInfo& state = *request->state;
    // Sprinting is always off for this monster; normalWalk carries the frenzy run instead.
    state.sprinting = false;
    if (!movement.moving)
    {
        // Standing still writes the still state and returns early, so strafe and forward keep
        // their last values.
        standStill();
        return true;
    }
    // Only a frenzy runs; otherwise it stalks.
    if (berserker->isInFrenzy())
        berserker->moveFast(movement.strafe, movement.forward);
    else
        berserker->move(movement.strafe, movement.forward);
    state.normalWalk = berserker->isInFrenzy();
    state.still = false;
    state.strafe = movement.strafe;
    state.forward = movement.forward;
    return true;
}

void LocalPlayerBerserkerController::standStill()
{
    // Only in a frenzy does the extra idle run, and only when the monster has one; otherwise the
    // plain idle runs.
    const boost::shared_ptr<generic_character::Idle> frenzyIdle = berserker->getMonsterActions()->extraIdle;
    if (berserker->isInFrenzy() && frenzyIdle)
        frenzyIdle->run();
    else
        berserker->idle();
    writeStill();
}

void LocalPlayerBerserkerController::onPaused()
{
    // Pausing clears the held slow-walk key and leaves the body standing.
    slowWalkHeld = false;
    standStill();
}

void LocalPlayerBerserkerController::buttonPressed(int code, int /*device*/, unsigned char /*text*/)
{
    if (isDeactivated())
        return;
    const Controls& controls = *services.controls;
    if (code == controls.slowWalk)
        slowWalkHeld = true;
    // A frenzy needs the full cost in hand; with a cost of 8, energy at 7.9 is refused and 8.0
    // starts it.
    if (code == controls.transform && !berserker->isInFrenzy() &&
        berserker->getEnergy()->getCurrent() >= berserker->getFrenzyCost())
        berserker->startFrenzy();
    const boost::shared_ptr<Manipulate> manipulate = berserker->getMonsterActions()->manipulate;
    if (code == controls.grab && manipulate)
    {
        manipulate->grab();
        // A grab that ends up holding something uses up the press, so a key also bound to attack
        // or teleport does nothing more.
        if (manipulate->isHolding())
            return;
    }
    if (code == controls.attack && berserker->isInFrenzy())
        attack();
    // A refused teleport request tells the player that the energy is too low.
    if (code == controls.teleport && !teleports->requestTeleport())
        showMessage(BerserkerTeleportSystem::NOT_ENOUGH_ENERGY);
}

void LocalPlayerBerserkerController::attack()
{
    // A target id of -1 is a miss; any other id is sent to the host as the survivor's
    // CharacterType.
    const boost::shared_ptr<Attack> attackAction = berserker->getMonsterActions()->attack;
    // Only a press that swept and hit someone asks the host.
    if (attackAction && attackAction->perform() && attackAction->getTargetId() != -1)
        services.deaths->requestKill(static_cast<CharacterType>(attackAction->getTargetId()));
}

void LocalPlayerBerserkerController::buttonReleased(int code, int /*device*/)
{
    if (code == services.controls->slowWalk)
        slowWalkHeld = false;
    // Releasing the grab key lets go of whatever the grab holds.
    if (code == services.controls->grab)
        letGo();
}

void LocalPlayerBerserkerController::writeAbilityState(CharacterStateInfo& state) const
{
    // The frenzy is sent as the ability flag, which applyAbilityState turns back into a frenzy on
    // a copy that receives it.
    state.abilityActive = berserker->isInFrenzy();
}

void LocalPlayerBerserkerController::deactivateKind()
{
    // The connections are cut before the effects are removed, so no signal can reach removed
    // effects.
    frenzyHint.disconnect();
    teleportHint.disconnect();
    frenzyStartedConnection.disconnect();
    frenzyEndedConnection.disconnect();
    effects->remove();
}

} // namespace tolvek
