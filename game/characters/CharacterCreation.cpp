#include "game/characters/CharacterLoader.h"

#include "game/characters/LocalPlayerHumanController.h"
#include "game/characters/MonsterController.h"
#include "game/characters/RemotePlayerHumanController.h"

namespace tolvek
{

// Stand-ins: the entries create nothing until the monster builders arrive.

boost::shared_ptr<LocalPlayerHumanController> CharacterLoader::createLocalHuman(CharacterType,
                                                                                const scenes::SpawnPoint&, bool)
{
    return boost::shared_ptr<LocalPlayerHumanController>();
}

boost::shared_ptr<RemotePlayerHumanController> CharacterLoader::createRemoteHuman(CharacterType, bool)
{
    return boost::shared_ptr<RemotePlayerHumanController>();
}

boost::shared_ptr<RemotePlayerHumanController> CharacterLoader::createDeadRemoteHuman(const DeadHumanData&, bool)
{
    return boost::shared_ptr<RemotePlayerHumanController>();
}

boost::shared_ptr<MonsterController> CharacterLoader::createLocalMonster(CharacterType, const scenes::SpawnPoint&,
                                                                         bool, bool, const std::string&)
{
    return monsterController;
}

boost::shared_ptr<MonsterController> CharacterLoader::createAiMonster(CharacterType, const scenes::SpawnPoint&, bool,
                                                                      bool, const std::string&)
{
    return monsterController;
}

boost::shared_ptr<MonsterController> CharacterLoader::createRemoteMonster(CharacterType, const scenes::SpawnPoint&,
                                                                          bool, bool, const std::string&)
{
    return monsterController;
}

boost::shared_ptr<MonsterController> CharacterLoader::takeOverMonster(bool, bool)
{
    return monsterController;
}

} // namespace tolvek
