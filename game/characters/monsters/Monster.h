#pragma once

#include <boost/shared_ptr.hpp>

#include "engine/world/generic_character/Character.h"

namespace generic_character
{
class FallSystem;
}

namespace tolvek
{

class CharacterStateInfo;
class MonsterInfo;
struct MonsterActions;

// The base of the four monster kinds: a character with its own actions and the
// state record through which it travels between the copies of the game.
class Monster : public generic_character::Character
{
public:
    enum Kind
    {
        SPECTRUM = 0,
        BLIND = 1,
        BERSERKER = 2,
        STATUE = 3
    };
    // The character type of a monster is its kind + this.
    static constexpr int FIRST_MONSTER_TYPE = 4;
    // Farther than this a received state is applied at once instead of eased.
    static constexpr float SNAP_DISTANCE = 10.0f;
    static constexpr float EASE_SECONDS = 0.1f;

    Monster(boost::shared_ptr<generic_character::CharacterData> data,
            boost::shared_ptr<generic_character::CharacterActions> actions,
            boost::shared_ptr<MonsterActions> monsterActions);
    ~Monster() override;

    virtual int getKind() const = 0;
    // The record is shared, not copied.
    virtual void setStateInfo(boost::shared_ptr<CharacterStateInfo> state);
    virtual void applyMonsterInfo(boost::shared_ptr<MonsterInfo> info);
    virtual boost::shared_ptr<MonsterInfo> getMonsterInfo();
    virtual void applyAbilityState(boost::shared_ptr<CharacterStateInfo> /*state*/) {}

    void applyCharacterState(const CharacterStateInfo& state);
    boost::shared_ptr<MonsterActions> getMonsterActions() const { return monsterActions; }

    // The fall system made for this monster alone; it stays in the frame loop
    // until removeFallSystem.
    void setFallSystem(boost::shared_ptr<generic_character::FallSystem> value) { fallSystem = value; }
    boost::shared_ptr<generic_character::FallSystem> getFallSystem() const { return fallSystem; }
    void removeFallSystem();

private:
    void placeAt(const CharacterStateInfo& state);
    void applyPosture(const CharacterStateInfo& state);
    void applyMovement(const CharacterStateInfo& state);

    boost::shared_ptr<MonsterActions> monsterActions;
    boost::shared_ptr<MonsterInfo> info;
    boost::shared_ptr<generic_character::FallSystem> fallSystem;
};

} // namespace tolvek
