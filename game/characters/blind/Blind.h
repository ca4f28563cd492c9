#pragma once

#include "game/characters/monsters/Monster.h"

namespace tolvek
{

// The monster that hears instead of seeing. Nothing collides with it; it
// walks through characters and loose objects and stops only at the walls.
class Blind : public Monster
{
public:
    static constexpr float REFERENCE_SPEED = 3.5f;
    static constexpr float ATTACK_SPEED = 2.0f;

    Blind(boost::shared_ptr<generic_character::CharacterData> data,
          boost::shared_ptr<generic_character::CharacterActions> actions,
          boost::shared_ptr<MonsterActions> monsterActions);

    int getKind() const override { return BLIND; }
};

} // namespace tolvek
