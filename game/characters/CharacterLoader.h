#pragma once

#include <string>

#include <boost/shared_ptr.hpp>
#include <boost/signals2/signal.hpp>

#include "game/characters/monsters/MonsterRoles.h"
#include "game/protocol/CharacterType.h"

namespace core
{
class Core;
}

namespace generic_character
{
class CharacterData;
}

namespace old_entities
{
class Actor;
class Entity;
} // namespace old_entities

namespace scenes
{
class SpawnPoint;
}

namespace tolvek
{

class CharacterHandler;
class DeadHumanData;
class DustParticles;
class Flashlight;
class Human;
class HumanController;
class InsanityReset;
class Inventory;
class LocalPlayerHumanController;
class Monster;
class MonsterBuilder;
class MonsterController;
class MonsterMakers;
struct CreationServices;
class RemotePlayerHumanController;
class ScareTrapReset;
class SprintSystem;
class SurvivorActionFactory;
class SurvivorBuilder;
class TolvekSave;

// The ".character" file of a type names the ".actor" entry its actor is made
// of. The actor's id is the type and its mesh bounds are ±100, so the mesh's
// own bounds never cull a character.
boost::shared_ptr<old_entities::Actor> loadCharacterEntity(int type);
boost::shared_ptr<old_entities::Actor> loadCharacterEntityAt(int type, const scenes::SpawnPoint& spawnPoint);
// A looping sound that plays and stops with the animation; nothing when the
// actor lacks the animation or the file gives no sound.
void attachAnimationSound(boost::shared_ptr<old_entities::Entity> entity, const std::string& animationName,
                          const std::string& soundFileName);

// The one factory of characters. It registers their controllers in the frame
// loop and in the character handler and hands the monster from one driver to
// another. At every moment at most one controller drives the monster, and only
// a local player's or the computer's is in the frame loop.
class CharacterLoader
{
public:
    typedef boost::signals2::signal<void(boost::shared_ptr<Monster>)> MonsterSignal;
    static constexpr const char CHARACTER_EXTENSION[] = ".character";
    static constexpr const char INGAME[] = "Ingame";
    static constexpr const char DEFAULT[] = "Default";

    // The survivor actions make the survivors' item and grabbing actions.
    CharacterLoader(boost::shared_ptr<CharacterHandler> characterHandler, boost::shared_ptr<ScareTrapReset> scareTraps,
                    boost::shared_ptr<SurvivorActionFactory> survivorActions,
                    boost::shared_ptr<InsanityReset> insanity, boost::shared_ptr<DustParticles> particles,
                    boost::shared_ptr<TolvekSave> save, boost::shared_ptr<core::Core> core);
    virtual ~CharacterLoader();

    // A placed survivor's actor made a survivor, with its sprint in this
    // loader's sprint system; registered nowhere and given no controller.
    // blackLakeWoods: the stage is the forest (grass underfoot).
    boost::shared_ptr<Human> buildHuman(boost::shared_ptr<generic_character::CharacterData> data, CharacterType type,
                                        boost::shared_ptr<Flashlight> flashlight,
                                        boost::shared_ptr<Inventory> inventory, bool blackLakeWoods);

    // A placed monster's actor made the monster of the game, kept in the
    // character handler; registered nowhere and given no controller. The
    // kinds' own parts come from getMonsterMakers.
    boost::shared_ptr<Monster> buildSpectrum(boost::shared_ptr<generic_character::CharacterData> data,
                                             bool blackLakeWoods);
    boost::shared_ptr<Monster> buildBlind(boost::shared_ptr<generic_character::CharacterData> data,
                                          bool blackLakeWoods, bool factory);
    boost::shared_ptr<Monster> buildBerserker(boost::shared_ptr<generic_character::CharacterData> data,
                                              bool blackLakeWoods);
    boost::shared_ptr<Monster> buildStatue(boost::shared_ptr<generic_character::CharacterData> data,
                                           bool blackLakeWoods, const std::string& stageName);

    // The creation entries. Each loads a character, builds it, gives it the
    // controller of whoever drives it and registers that controller; a monster
    // entry keeps its controller as the current one. Flags come from the stage:
    // blackLakeWoods from its file, factory from its name being "Factory".
    virtual boost::shared_ptr<LocalPlayerHumanController>
    createLocalHuman(CharacterType type, const scenes::SpawnPoint& spawnPoint, bool blackLakeWoods);
    virtual boost::shared_ptr<RemotePlayerHumanController> createRemoteHuman(CharacterType type,
                                                                             bool blackLakeWoods);
    // A body for a joiner: lies at the record's place under the record's id.
    virtual boost::shared_ptr<RemotePlayerHumanController> createDeadRemoteHuman(const DeadHumanData& data,
                                                                                 bool blackLakeWoods);
    virtual boost::shared_ptr<MonsterController> createLocalMonster(CharacterType type,
                                                                    const scenes::SpawnPoint& spawnPoint,
                                                                    bool blackLakeWoods, bool factory,
                                                                    const std::string& stageName);
    virtual boost::shared_ptr<MonsterController> createAiMonster(CharacterType type,
                                                                 const scenes::SpawnPoint& spawnPoint,
                                                                 bool blackLakeWoods, bool factory,
                                                                 const std::string& stageName);
    virtual boost::shared_ptr<MonsterController> createRemoteMonster(CharacterType type,
                                                                     const scenes::SpawnPoint& spawnPoint,
                                                                     bool blackLakeWoods, bool factory,
                                                                     const std::string& stageName);
    // The local player takes the monster over from whoever drove it.
    virtual boost::shared_ptr<MonsterController> takeOverMonster(bool blackLakeWoods, bool factory);

    // Both throw "Invalid monster type" for a monster of another kind, and
    // then leave the controller registered. Nothing without a controller.
    void unregisterAiMonsterController();
    void unregisterPlayerMonsterController();
    // At stage unload; nothing without a controller.
    void removeMonsterController();
    // The monster player left. Empty without a monster.
    boost::shared_ptr<MonsterController> switchMonsterToAi();
    // A remote player drives the monster now. Empty without a monster.
    boost::shared_ptr<MonsterController> switchMonsterToRemote();

    void connectMonsterCreated(const MonsterSignal::slot_type& slot);
    void removeHuman(boost::shared_ptr<HumanController> controller);

    // The creation entry points store the controller they registered.
    void setMonsterController(boost::shared_ptr<MonsterController> controller) { monsterController = controller; }
    boost::shared_ptr<MonsterController> getMonsterController() const { return monsterController; }
    boost::shared_ptr<SprintSystem> getSprintSystem() const { return sprintSystem; }
    // The kinds put their own computer and remote controllers here.
    MonsterRoles& getMonsterRoles() { return monsterRoles; }
    // The kinds put their own constructors here.
    MonsterMakers& getMonsterMakers();
    // The item, spectating and inventory services the survivors' creation
    // hands on; do-nothing stand-ins until set.
    void setCreationServices(const CreationServices& services);

protected:
    MonsterSignal monsterCreated;

private:
    void unregisterMonsterController();
    // Loads, builds and registers the monster of the type; empty for a type
    // outside 4 to 7.
    boost::shared_ptr<Monster> loadMonster(CharacterType type, const scenes::SpawnPoint& spawnPoint,
                                           bool blackLakeWoods, bool factory, const std::string& stageName);
    void emitMonsterCreated();
    boost::shared_ptr<Human> loadHuman(CharacterType type, boost::shared_ptr<old_entities::Actor> actor, bool local,
                                       bool blackLakeWoods);

    boost::shared_ptr<CharacterHandler> characterHandler;
    boost::shared_ptr<TolvekSave> save;
    boost::shared_ptr<core::Core> core;
    boost::shared_ptr<SprintSystem> sprintSystem;
    boost::shared_ptr<SurvivorBuilder> survivorBuilder;
    boost::shared_ptr<MonsterBuilder> monsterBuilder;
    boost::shared_ptr<CreationServices> creation;
    boost::shared_ptr<MonsterController> monsterController;
    boost::shared_ptr<ScareTrapReset> scareTraps;
    boost::shared_ptr<DustParticles> particles;
    boost::shared_ptr<InsanityReset> insanity;
    MonsterRoles monsterRoles;
};

} // namespace tolvek
