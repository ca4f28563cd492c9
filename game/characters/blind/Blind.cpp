/*
 * Builds the Blind monster. Its actor stops colliding, and its two gaits and its attack animation
 * take their speeds from the class constants.
 */
#include "game/characters/blind/Blind.h"

#include "engine/world/animations/Animation.h"
#include "engine/world/generic_character/CharacterActions.h"
#include "engine/world/generic_character/Move.h"
#include "engine/world/old_entities/Actor.h"
#include "game/characters/monsters/Attack.h"
#include "game/characters/monsters/MonsterActions.h"

namespace tolvek
{

Blind::Blind(boost::shared_ptr<generic_character::CharacterData> data,
             boost::shared_ptr<generic_character::CharacterActions> actions,
             boost::shared_ptr<MonsterActions> monsterActions)
    : Monster(data, actions, monsterActions)
{
    getActor()->disableCollisions();
    // Each move action may be absent and is set only when present, so both gaits share the
    // reference speed of 3.5.
    if (actions->move)
        actions->move->setReferenceSpeed(REFERENCE_SPEED);
    if (actions->fastMove)
        actions->fastMove->setReferenceSpeed(REFERENCE_SPEED);
    // The attack animation is sped up only when the attack exists and has an animation.
    if (monsterActions->attack && monsterActions->attack->hasAnimation())
        monsterActions->attack->getAnimation()->setSpeed(ATTACK_SPEED, false);
}

} // namespace tolvek
