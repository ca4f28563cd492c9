#pragma once

#include "game/characters/monsters/Monster.h"
#include "game/characters/spectrum/Ghost.h"

namespace tolvek
{

// The monster that haunts as a ghost and turns physical to kill.
class Spectrum : public Monster
{
public:
    static constexpr float REFERENCE_SPEED = 3.5f;
    static constexpr float ATTACK_SPEED = 4.0f;
    static constexpr float GHOST_SPEED = 2.0f;
    static constexpr float PHYSICAL_SPEED = 1.0f;
    static constexpr float FOREST_GHOST_SPEED = 2.5f;
    static constexpr float FOREST_PHYSICAL_SPEED = 1.1f;

    // blackLakeWoods: the stage is the forest, where it moves faster.
    Spectrum(boost::shared_ptr<generic_character::CharacterData> data,
             boost::shared_ptr<generic_character::CharacterActions> actions,
             boost::shared_ptr<MonsterActions> monsterActions, boost::shared_ptr<audio::Sound> formSound,
             bool blackLakeWoods);
    ~Spectrum() override;

    int getKind() const override { return SPECTRUM; }
    // The received ability flag is the physical form.
    void applyAbilityState(boost::shared_ptr<CharacterStateInfo> state) override;

    Ghost& getGhost() { return ghost; }
    const Ghost& getGhost() const { return ghost; }
    float getGhostSpeed() const { return ghostSpeed; }
    float getPhysicalSpeed() const { return physicalSpeed; }

private:
    void setGhostSpeed();
    void setPhysicalSpeed();
    // The standing slow walk and walk; the crouched moves keep theirs.
    void setStandingSpeed(float multiplier);

    Ghost ghost;
    float ghostSpeed;
    float physicalSpeed;
    boost::signals2::scoped_connection ghostFormConnection;
    boost::signals2::scoped_connection physicalFormConnection;
};

} // namespace tolvek
