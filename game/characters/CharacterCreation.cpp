/*
 * Builds the characters a stage needs on this copy: survivors that are local, remote or already
 * dead, and the monster under a local player, the computer or a remote player. Each survivor path
 * loads an actor, builds a Human through loadHuman and registers it with the character handler;
 * the local one also gets post-processing effects, warning sounds and input. Each monster path
 * goes through loadMonster, which first removes any existing controller, then stores the new one
 * in monsterController. Of these paths only createLocalMonster and takeOverMonster emit
 * monsterCreated, after monsterController holds the local player's controller.
 */
#include "game/characters/CharacterLoader.h"

#include "game/characters/SystemNames.h"

#include <stdexcept>

#include <boost/make_shared.hpp>

#include "engine/media/audio/Sound.h"
#include "engine/media/graphics/GraphicsSystem.h"
#include "engine/media/graphics/PostProcessingSystem.h"
#include "engine/world/core/Core.h"
#include "engine/world/generic_character/CharacterData.h"
#include "engine/world/old_entities/Actor.h"
#include "engine/world/scenes/SpawnPoint.h"
#include "game/characters/CharacterHandler.h"
#include "game/characters/CreationServices.h"
#include "game/characters/LoaderServices.h"
#include "game/characters/NamedSound.h"
#include "game/characters/monsters/LocalAiMonsterController.h"
#include "game/characters/monsters/LocalPlayerMonsterController.h"
#include "game/characters/monsters/Monster.h"
#include "game/characters/monsters/MonsterBuilder.h"
#include "game/characters/monsters/MonsterController.h"
#include "game/characters/monsters/RemotePlayerMonsterController.h"
#include "game/characters/survivors/Human.h"
#include "game/characters/survivors/LocalPlayerHumanController.h"
#include "game/characters/survivors/LocalPlayerHumanEffects.h"
#include "game/characters/survivors/RemotePlayerHumanController.h"
#include "game/characters/survivors/SurvivorBuilder.h"
#include "game/protocol/DeadHumanData.h"
#include "game/session/TolvekSave.h"

namespace tolvek
{

namespace
{

// The shader value of a living survivor's actor.
const int LIVING_SHADER_VALUE = 30;
// A rebuilt body glides to where it lies.
const float BODY_PLACING_SECONDS = 0.1f;

// Gathers six ambient warning sounds and the three touch sounds, the touch ones kept in the order
// listed.
WarningSounds loadWarningSounds(core::Core& core)
{
    WarningSounds sounds;
    sounds.around = namedSound(core, "monster_around.ogg", AMBIENT_MUSIC, true);
    sounds.close = namedSound(core, "monster_close.ogg", AMBIENT_MUSIC, true);
    sounds.closer = namedSound(core, "monster_closer.ogg", AMBIENT_MUSIC, true);
    sounds.blindClose = namedSound(core, "blind_close.ogg", AMBIENT_MUSIC, true);
    for (const char* name : {"one_heart.ogg", "breath1.ogg", "breath2.ogg"})
        sounds.touch.push_back(namedSound(core, name, CharacterLoader::DEFAULT, false));
    sounds.berserkerHunting = namedSound(core, "beserk_hunting.ogg", AMBIENT_MUSIC, true);
    sounds.berserkerClose = namedSound(core, "beserk_close.ogg", AMBIENT_MUSIC, true);
    return sounds;
}

} // namespace

// Shared by all three survivor paths: the flashlight is made for this actor with the local flag,
// and the creation services give the inventory for a local or remote survivor.
boost::shared_ptr<Human> CharacterLoader::loadHuman(CharacterType type, boost::shared_ptr<old_entities::Actor> actor,
                                                    bool local, bool blackLakeWoods)
{
    const auto flashlight = SurvivorBuilder::makeFlashlight(actor, local, core->getSceneManager(),
                                                            core->getGraphicsSystem()->getCamera());
    return buildHuman(boost::make_shared<generic_character::CharacterData>(actor), type, flashlight,
                      creation->inventory(local), blackLakeWoods);
}

boost::shared_ptr<LocalPlayerHumanController>
CharacterLoader::createLocalHuman(CharacterType type, const scenes::SpawnPoint& spawnPoint, bool blackLakeWoods)
{
    // A type that is not a survivor loads nothing and returns an empty controller.
    if (!isSurvivor(type))
        return boost::shared_ptr<LocalPlayerHumanController>();
    // Looked up first: a missing one leaves nothing half made.
    const WarningSounds sounds = loadWarningSounds(*core);
    const boost::shared_ptr<old_entities::Actor> actor = loadCharacterEntityAt(type, spawnPoint);
    // Both living paths set this value; the dead-body path leaves the actor's own.
    actor->setCustomParameter(LIVING_SHADER_VALUE);
    // The dust particles follow only the local survivor's actor; removeHuman clears them again for
    // the local player.
    particles->setSceneNode(actor);
    const boost::shared_ptr<Human> human = loadHuman(type, actor, true, blackLakeWoods);
    // The human is in the living map before any effect or controller is made for it.
    characterHandler->addHuman(human);

    graphics::GraphicsSystem& graphics = *core->getGraphicsSystem();
    LocalPlayerHumanController::Services services;
    services.postProcessing = graphics.getPostProcessingSystem();
    // The post-processing system must be taken first, because it is what adds the compositors; the
    // view compositor goes to the controller, the death and statue-sight ones to the effects.
    services.view = services.postProcessing->addCompositor("HumanView");
    Ogre::CompositorInstance* deathEffect = services.postProcessing->addCompositor("DeathEffect");
    Ogre::CompositorInstance* seeingStatue = services.postProcessing->addCompositor("SeeingStatueEffect");
    // The insanity service is told of the local human here, and removeHuman resets it for the
    // local player.
    insanity->setLocalHuman(human);
    services.effects = boost::make_shared<LocalPlayerHumanEffects>(services.postProcessing, deathEffect, seeingStatue);
    services.effects->setWarningSounds(sounds);
    services.effects->setSight(characterHandler, core->getCollisionTester(), graphics.getCamera());
    services.statueUpdate = creation->statueUpdate(human);
    services.items = creation->items;
    services.spectator = creation->spectator;
    services.settings = creation->settings;
    services.camera = graphics.getCamera();
    // Without a save the controller gets a default Controls of its own.
    services.controls = save ? save->controls : boost::make_shared<Controls>();

    const auto controller = boost::make_shared<LocalPlayerHumanController>(human, services);
    // The local survivor alone is registered for input as well as events, both under INGAME.
    core->addInputHandler(controller, INGAME);
    core->addEventHandler(controller, INGAME);
    return controller;
}

boost::shared_ptr<RemotePlayerHumanController> CharacterLoader::createRemoteHuman(CharacterType type,
                                                                                  bool blackLakeWoods)
{
    if (!isSurvivor(type))
        return boost::shared_ptr<RemotePlayerHumanController>();
    // No spawn point here: the actor stays where loadCharacterEntity leaves it.
    const boost::shared_ptr<old_entities::Actor> actor = loadCharacterEntity(type);
    actor->setCustomParameter(LIVING_SHADER_VALUE);
    const boost::shared_ptr<Human> human = loadHuman(type, actor, false, blackLakeWoods);
    const auto controller = boost::make_shared<RemotePlayerHumanController>(human);
    // Events only: a remote survivor takes no input on this copy.
    core->addEventHandler(controller, INGAME);
    characterHandler->addHuman(human);
    return controller;
}

boost::shared_ptr<RemotePlayerHumanController> CharacterLoader::createDeadRemoteHuman(const DeadHumanData& body,
                                                                                      bool blackLakeWoods)
{
    if (!isSurvivor(body.type))
        return boost::shared_ptr<RemotePlayerHumanController>();
    // A body for a joiner, rebuilt from the sent type, place and body id.
    const boost::shared_ptr<old_entities::Actor> actor = loadCharacterEntity(body.type);
    const boost::shared_ptr<Human> human = loadHuman(body.type, actor, false, blackLakeWoods);
    const auto controller = boost::make_shared<RemotePlayerHumanController>(human);
    // Registered under DEFAULT, where the living remote survivor's controller goes under INGAME.
    core->addEventHandler(controller, DEFAULT);
    actor->moveTo(body.position.toVector3d(), BODY_PLACING_SECONDS);
    actor->rotateTo(body.orientation.toQuaternion(), BODY_PLACING_SECONDS);
    // Long dead: no scream on the joiner's copy.
    human->die(true);
    // This must follow die: addDeadHuman ignores a survivor not yet dead. The sent body id keeps
    // the body named as on the other copies.
    characterHandler->addDeadHuman(human, body.bodyId);
    return controller;
}

boost::shared_ptr<Monster> CharacterLoader::loadMonster(CharacterType type, const scenes::SpawnPoint& spawnPoint,
                                                        bool blackLakeWoods, bool factory,
                                                        const std::string& stageName)
{
    // A type that is not a monster returns empty before anything is removed, so the current
    // controller stays.
    if (!isMonster(type))
        return boost::shared_ptr<Monster>();
    // Unregisters, deactivates and drops any current controller and clears the handler's monster
    // before the new actor is loaded at the spawn point.
    removeMonsterController();
    const auto data = boost::make_shared<generic_character::CharacterData>(loadCharacterEntityAt(type, spawnPoint));
    return monsterBuilder->build(type, data, blackLakeWoods, factory, stageName);
}

// Needs monsterController already set to the new controller; every slot gets its monster.
void CharacterLoader::emitMonsterCreated()
{
    monsterCreated(monsterController->getMonster());
}

boost::shared_ptr<MonsterController> CharacterLoader::createLocalMonster(CharacterType type,
                                                                         const scenes::SpawnPoint& spawnPoint,
                                                                         bool blackLakeWoods, bool factory,
                                                                         const std::string& stageName)
{
    const boost::shared_ptr<Monster> monster = loadMonster(type, spawnPoint, blackLakeWoods, factory, stageName);
    // On a type that is not a monster the current controller comes back unchanged.
    if (!monster)
        return monsterController;
    const auto player = monsterRoles.createLocal(monster, blackLakeWoods, factory);
    core->addInputHandler(player, INGAME);
    core->addEventHandler(player, INGAME);
    // Stored before the emit, which reads the monster from monsterController.
    monsterController = player;
    emitMonsterCreated();
    return monsterController;
}

boost::shared_ptr<MonsterController> CharacterLoader::createAiMonster(CharacterType type,
                                                                      const scenes::SpawnPoint& spawnPoint,
                                                                      bool blackLakeWoods, bool factory,
                                                                      const std::string& stageName)
{
    const boost::shared_ptr<Monster> monster = loadMonster(type, spawnPoint, blackLakeWoods, factory, stageName);
    if (!monster)
        return monsterController;
    // Events only and no emit: the computer takes no input and is not the local player.
    const auto computer = monsterRoles.createComputer(monster);
    core->addEventHandler(computer, INGAME);
    monsterController = computer;
    return monsterController;
}

boost::shared_ptr<MonsterController> CharacterLoader::createRemoteMonster(CharacterType type,
                                                                          const scenes::SpawnPoint& spawnPoint,
                                                                          bool blackLakeWoods, bool factory,
                                                                          const std::string& stageName)
{
    const boost::shared_ptr<Monster> monster = loadMonster(type, spawnPoint, blackLakeWoods, factory, stageName);
    if (!monster)
        return monsterController;
    // Another player's copy drives it: in no frame-loop system here.
    monsterController = monsterRoles.createRemote(monster);
    return monsterController;
}

// Gives the local player the current monster without reloading it, keeping its actor and state.
boost::shared_ptr<MonsterController> CharacterLoader::takeOverMonster(bool blackLakeWoods, bool factory)
{
    // With no monster, or one the local player already drives, nothing changes and the current
    // controller, perhaps empty, comes back.
    if (!monsterController || monsterController->getKind() == MonsterController::LOCAL_PLAYER)
        return monsterController;
    const boost::shared_ptr<Monster> monster = monsterController->getMonster();
    // Made from the old controller's monster before the old one is unregistered, so both briefly
    // share it.
    const auto player = monsterRoles.createLocal(monster, blackLakeWoods, factory);
    // Only a computer driver sits in the event loop; a remote one was never registered there.
    if (monsterController->getKind() == MonsterController::COMPUTER)
        unregisterAiMonsterController();
    core->addInputHandler(player, INGAME);
    core->addEventHandler(player, INGAME);
    monsterController = player;
    // Emitted as for a created monster, so slots also hear of a take-over.
    emitMonsterCreated();
    return monsterController;
}

} // namespace tolvek
