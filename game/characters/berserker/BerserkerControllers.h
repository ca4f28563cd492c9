#pragma once

#include <boost/signals2/connection.hpp>

#include "game/characters/monsters/FirstPersonMonsterController.h"

namespace tolvek
{

class Berserker;
class BerserkerEnergyRegenerationSystem;
class BerserkerTeleportSystem;
class LocalPlayerBerserkerEffects;

// The Berserker's player: frenzy by the transform key, attacks only in a
// frenzy, teleports by the teleport key, and the views that follow the frenzy
// and the energy.
class LocalPlayerBerserkerController : public FirstPersonMonsterController
{
public:
    LocalPlayerBerserkerController(boost::shared_ptr<Berserker> berserker, const MonsterPlayerServices& services,
                                   boost::shared_ptr<LocalPlayerBerserkerEffects> effects,
                                   boost::shared_ptr<BerserkerEnergyRegenerationSystem> regeneration,
                                   boost::shared_ptr<BerserkerTeleportSystem> teleports);
    ~LocalPlayerBerserkerController() override;

    // The frenzy's clock runs with the player's input, so a paused game keeps
    // it, and by no more than the world steps in one frame.
    bool update(float dt) override;
    void onPaused() override;
    void buttonPressed(int code, int device, unsigned char text) override;
    void buttonReleased(int code, int device) override;

    boost::shared_ptr<LocalPlayerBerserkerEffects> getEffects() const { return effects; }

protected:
    void writeAbilityState(CharacterStateInfo& state) const override;
    void deactivateKind() override;

private:
    void standStill();
    void attack();

    boost::shared_ptr<Berserker> berserker;
    boost::shared_ptr<LocalPlayerBerserkerEffects> effects;
    boost::shared_ptr<BerserkerTeleportSystem> teleports;
    bool slowWalkHeld = false;
    boost::signals2::scoped_connection frenzyHint;
    boost::signals2::scoped_connection teleportHint;
    boost::signals2::scoped_connection frenzyStartedConnection;
    boost::signals2::scoped_connection frenzyEndedConnection;
};

} // namespace tolvek
