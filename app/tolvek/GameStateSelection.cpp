#include "app/tolvek/GameStateSelection.h"

#include <string>

#include <boost/shared_ptr.hpp>
#include <Ogre.h>

#include "engine/world/scenes/Scene.h"
#include "engine/world/scenes/SpawnPoint.h"
#include "game/characters/CharacterLoader.h"
#include "game/characters/monsters/MonsterBuilder.h"
#include "game/characters/monsters/MonsterController.h"
#include "game/characters/survivors/LocalPlayerHumanController.h"
#include "game/match/GameStateHandler.h"
#include "game/rules/Stage.h"

namespace tolvek
{

GameStateSelection::GameStateSelection(boost::weak_ptr<GameStateHandler> state, boost::weak_ptr<CharacterLoader> loader)
    : state(state), loader(loader)
{
}

bool GameStateSelection::isCharacterInGame(int code) const
{
    const boost::shared_ptr<GameStateHandler> held = state.lock();
    return held && held->isCharacterInGame(CharacterType(code));
}

bool GameStateSelection::isCharacterDead(int code) const
{
    const boost::shared_ptr<GameStateHandler> held = state.lock();
    return held && held->isCharacterDead(CharacterType(code));
}

void GameStateSelection::takeOverMonster()
{
    const boost::shared_ptr<GameStateHandler> held = state.lock();
    const boost::shared_ptr<CharacterLoader> characters = loader.lock();
    if (!held || !characters || !held->getStage())
        return;
    const bool factory = held->getStage()->getName() == MonsterBuilder::FACTORY;
    // Nothing to take over, or a monster this player drives already, leaves
    // the registry's monster as it is.
    const boost::shared_ptr<MonsterController> player = characters->takeOverMonster(held->isBlackLakeWoods(), factory);
    if (player && player != held->getMonsterController())
        held->setMonsterController(player);
}

void GameStateSelection::createLocalSurvivor(int code, int spawnSlot)
{
    const boost::shared_ptr<GameStateHandler> held = state.lock();
    const boost::shared_ptr<CharacterLoader> characters = loader.lock();
    if (!held || !characters || !held->getStage() || !held->getStage()->getScene())
        return;
    // This copy drives one survivor at most, and a living one of the code is
    // never made twice; a body left of the code, a leaver's, does not count.
    if (held->getLocalCharacter() || held->hasHumanController(CharacterType(code)))
        return;
    const boost::shared_ptr<scenes::SpawnPoint> point = held->getStage()->getScene()->getSpawnPoint(spawnSlot);
    if (!point)
    {
        Ogre::LogManager::getSingleton().logMessage(
            "No character created: the stage's scene has no spawn point " + std::to_string(spawnSlot),
            Ogre::LML_CRITICAL);
        return;
    }
    held->addHumanController(characters->createLocalHuman(CharacterType(code), *point, held->isBlackLakeWoods()), true);
}

} // namespace tolvek
