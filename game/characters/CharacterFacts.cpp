/*
 * Answers questions about characters for the session layer from the character handler and the
 * loader, both held weakly. Once either is gone, answers that need it fall back to -1 or false;
 * questions not overridden here go to the layer below.
 */
#include "game/characters/CharacterFacts.h"

#include "engine/world/old_entities/Actor.h"
#include "game/characters/CharacterHandler.h"
#include "game/characters/CharacterLoader.h"
#include "game/characters/monsters/Monster.h"
#include "game/characters/monsters/MonsterController.h"
#include "game/characters/statue/Statue.h"
#include "game/characters/survivors/Human.h"
#include "game/protocol/CharacterType.h"

namespace tolvek
{

CharacterFacts::CharacterFacts(boost::shared_ptr<const tolvek_network::SessionFacts> below,
                               boost::shared_ptr<const CharacterHandler> characterHandler,
                               boost::shared_ptr<const CharacterLoader> loader)
    : LayeredSessionFacts(below), characterHandler(characterHandler), loader(loader)
{
}

int CharacterFacts::monsterKind() const
{
    const boost::shared_ptr<const CharacterHandler> handler = characterHandler.lock();
    const boost::shared_ptr<Monster> monster = handler ? handler->getMonster() : boost::shared_ptr<Monster>();
    // Offset by FIRST_MONSTER_TYPE so the kind reads as a character type: kind 0 gives
    // FIRST_MONSTER_TYPE itself. -1 means no handler or no monster.
    return monster ? monster->getKind() + Monster::FIRST_MONSTER_TYPE : -1;
}

int CharacterFacts::monsterControllerKind() const
{
    const boost::shared_ptr<const CharacterLoader> live = loader.lock();
    const boost::shared_ptr<MonsterController> controller =
        live ? live->getMonsterController() : boost::shared_ptr<MonsterController>();
    // -1 when the loader is gone or holds no controller.
    return controller ? controller->getKind() : -1;
}

bool CharacterFacts::characterPosition(int type, algebra::Vector3d& position) const
{
    const boost::shared_ptr<const CharacterHandler> handler = characterHandler.lock();
    if (!handler)
        return false;
    boost::shared_ptr<generic_character::Character> character;
    // A type that is neither a survivor nor the current monster's type finds no character, so the
    // answer is false and position is untouched.
    if (isSurvivorType(type))
        character = handler->getHuman(type);
    else if (type == monsterKind())
        character = handler->getMonster();
    if (!character)
        return false;
    // Set before the Statue check, so every other character reports its actor's place.
    position = character->getActor()->getPosition();
    // Another player's Statue jumps to its received state only now and then;
    // what its player aims from is the state last received.
    const boost::shared_ptr<Statue> statue = boost::dynamic_pointer_cast<Statue>(character);
    if (statue && monsterControllerKind() == MonsterController::REMOTE_PLAYER)
        position = statue->getReceivedPosition();
    return true;
}

bool CharacterFacts::survivorAlive(int type) const
{
    const boost::shared_ptr<const CharacterHandler> handler = characterHandler.lock();
    if (!handler || !isSurvivorType(type))
        return false;
    const boost::shared_ptr<Human> human = handler->getHuman(type);
    // Only the living map is searched: once a survivor has moved to the bodies, getHuman finds
    // nothing and the answer is false.
    return human && !human->isDead();
}

} // namespace tolvek
