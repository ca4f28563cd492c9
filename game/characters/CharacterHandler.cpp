/*
 * Keeps a survivor in either the living map or the bodies map by checking its dead flag on each
 * add.
 */
#include "game/characters/CharacterHandler.h"

#include "engine/world/old_entities/Actor.h"
#include "game/characters/survivors/Human.h"

namespace tolvek
{

CharacterHandler::CharacterHandler() = default;

CharacterHandler::~CharacterHandler() = default;

void CharacterHandler::addHuman(boost::shared_ptr<Human> human)
{
    if (!human || human->isDead())
        return;
    humans[human->getType()] = human;
}

void CharacterHandler::addDeadHuman(boost::shared_ptr<Human> human, int id)
{
    if (!human || !human->isDead())
        return;
    // Example: with two bodies already stored, the next gets 50 + 2 = 52.
    if (id == -1)
        id = FIRST_BODY_ID + static_cast<int>(deadHumans.size());
    // The actor takes the body id, replacing the character-type id it was loaded with.
    human->getActor()->setId(id);
    deadHumans[id] = human;
}

void CharacterHandler::removeHuman(boost::shared_ptr<Human> human)
{
    if (human)
        humans.erase(human->getType());
}

void CharacterHandler::onHumanDied(boost::shared_ptr<Human> human)
{
    // The human must already be dead: otherwise it leaves the living map and addDeadHuman ignores
    // it, so it sits in neither.
    removeHuman(human);
    addDeadHuman(human, -1);
}

boost::shared_ptr<Human> CharacterHandler::getHuman(int characterType) const
{
    return humans.get(characterType);
}

} // namespace tolvek
