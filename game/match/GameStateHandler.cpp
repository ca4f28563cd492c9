/*
 * Holds the match's character registry: living survivor controllers by type, the controllers of
 * bodies, the local survivor's controller and the monster controller. GameNetworkHandler feeds it
 * received records and asks it for snapshots. buildGameStates gathers each living survivor's
 * stored info, the monster's info, the object poses noted through motion-state subscriptions made
 * in onStageLoaded, and the destroyed ids. It also applies the monster kinds' visibility rules
 * whenever a survivor or monster controller is added and whenever a Spectrum changes form. reset
 * clears all of this and is called after the characters are removed at stage unload.
 */
#include "game/match/GameStateHandler.h"

#include <stdexcept>
#include <vector>

#include <boost/make_shared.hpp>

#include "engine/media/audio/Sound.h"
#include "engine/media/input/InputHandler.h"
#include "engine/world/core/Core.h"
#include "engine/world/old_entities/EntitySystem.h"
#include "engine/world/old_entities/MotionState.h"
#include "engine/world/old_entities/Object.h"
#include "engine/world/scenes/Scene.h"
#include "game/characters/CharacterHandler.h"
#include "game/characters/CharacterLoader.h"
#include "game/characters/survivors/Human.h"
#include "game/characters/survivors/LocalPlayerHumanController.h"
#include "game/characters/survivors/HumanController.h"
#include "game/characters/monsters/Monster.h"
#include "game/characters/monsters/MonsterController.h"
#include "game/characters/survivors/RemotePlayerHumanController.h"
#include "game/characters/RuleServices.h"
#include "game/rules/Stage.h"
#include "game/match/GameStateOutbox.h"
#include "game/match/MonsterKindViews.h"
#include "game/protocol/CharactersGameState.h"
#include "game/protocol/DeadCharacters.h"
#include "game/protocol/DestroyedObjectsGameState.h"
#include "game/protocol/HumanInfo.h"
#include "game/protocol/MonsterActionRequest.h"
#include "game/protocol/MonsterInfo.h"
#include "game/protocol/ObjectsGameState.h"
#include "game/protocol/PlayerJoinedGame.h"
#include "game/protocol/PlayersState.h"

namespace tolvek
{

namespace
{

boost::shared_ptr<old_entities::EntitySystem> entities()
{
    return old_entities::EntitySystem::getInstance();
}

// Shows or hides every object the entity system holds; used while this copy's player drives a
// Blind monster or a Spectrum in ghost form.
void setObjectsVisible(bool visible)
{
    const auto objects = entities()->getAllObjects();
    for (const boost::shared_ptr<old_entities::Object>& object : *objects)
        if (visible)
            object->show();
        else
            object->hide();
}

} // namespace

// All seven services are checked here, so the methods below use them without null checks. The two
// monster sounds may be missing; those that are found are set not to loop.
GameStateHandler::GameStateHandler(const Services& services)
    : NetworkObserver(false), services(services)
{
    if (!services.death || !services.characterHandler || !services.loader || !services.outbox || !services.core ||
        !services.bodyItems || !services.kindViews)
        throw std::invalid_argument("The game state handler lacks a service");
    monsterOutSound = services.core->getSound(MONSTER_OUT_SOUND, core::Core::DEFAULT);
    monsterTransSound = services.core->getSound(MONSTER_TRANS_SOUND, core::Core::DEFAULT);
    for (const auto& sound : {monsterOutSound, monsterTransSound})
        if (sound)
            sound->setLoop(false);
}

GameStateHandler::~GameStateHandler() = default;

bool GameStateHandler::playsMonster() const
{
    return monsterController && monsterController->getKind() == MonsterController::LOCAL_PLAYER;
}

// Survivors are keyed by type, so a second controller for a type replaces the first, and a null
// controller or one without a survivor is ignored. The kind checks below apply to the newcomer
// what setMonsterController applied to survivors already present. A Spectrum in ghost form is
// hidden from a local survivor, and remote survivors are hidden from its player. A Blind monster's
// player sees no survivor, and a Statue is told of each survivor.
void GameStateHandler::addHumanController(boost::shared_ptr<HumanController> controller, bool local)
{
    const boost::shared_ptr<Human> human = controller ? controller->getHuman() : nullptr;
    if (!human)
        return;
    humanControllers[human->getType()] = controller;
    if (local)
        localController = controller;
    const boost::shared_ptr<Monster> monster = monsterController ? monsterController->getMonster() : nullptr;
    if (!monster)
        return;
    switch (monster->getKind())
    {
    case Monster::SPECTRUM:
        if (!services.kindViews->isGhost(*monster))
            break;
        if (local)
            monster->getActor()->hide();
        else if (playsMonster())
            human->hide();
        break;
    case Monster::BLIND:
        if (playsMonster())
            human->hide();
        break;
    case Monster::STATUE:
        services.kindViews->tellStatue(*monster, human);
        break;
    default:
        break;
    }
}

// Assigning empty connections first drops the previous Spectrum's form subscription, and a null
// controller leaves none. When this copy's player drives a Blind monster, every survivor and
// object is hidden at once.
void GameStateHandler::setMonsterController(boost::shared_ptr<MonsterController> controller)
{
    monsterController = controller;
    spectrumConnections = MonsterKindViews::FormConnections();
    const boost::shared_ptr<Monster> monster = controller ? controller->getMonster() : nullptr;
    if (!monster)
        return;
    switch (monster->getKind())
    {
    case Monster::SPECTRUM:
        spectrumConnections =
            services.kindViews->connectForms(*monster, [this](bool ghost) { onSpectrumForm(ghost); });
        break;
    case Monster::BLIND:
        if (!playsMonster())
            break;
        for (const auto& entry : humanControllers)
            entry.second->getHuman()->hide();
        setObjectsVisible(false);
        break;
    case Monster::STATUE:
        for (const auto& entry : humanControllers)
            services.kindViews->tellStatue(*monster, entry.second->getHuman());
        break;
    default:
        break;
    }
}

// Only this copy's monster player is affected: the ghost form hides survivors and objects, and the
// other form shows them again.
void GameStateHandler::onSpectrumForm(bool ghost)
{
    if (!playsMonster())
        return;
    for (const auto& entry : humanControllers)
        if (ghost)
            entry.second->getHuman()->hide();
        else
            entry.second->getHuman()->show();
    setObjectsVisible(!ghost);
}

// The controller joins the list of bodies rather than the living map, so it is never looked up by
// type or put in snapshots. A null controller is ignored.
void GameStateHandler::addRemoteHumanController(boost::shared_ptr<HumanController> controller)
{
    if (controller)
        deadControllers.push_back(controller);
}

// Moves the survivor's controller from the living map to the bodies. Traced: when a remote
// survivor dies, its entry is erased and the controller is appended to deadControllers. For the
// local player's survivor only the erase happens, and localController keeps pointing at it.
void GameStateHandler::onHumanDied(boost::shared_ptr<Human> human)
{
    if (!human)
        return;
    auto found = humanControllers.find(human->getType());
    if (found == humanControllers.end())
        return;
    const boost::shared_ptr<HumanController> controller = found->second;
    humanControllers.erase(found);
    if (controller->getKind() != HumanController::LOCAL_PLAYER)
        deadControllers.push_back(controller);
}

// Only the local survivor respawns, and only on a stage with a real character type. Its old
// controller leaves the core's event and input loops, and the body is handed to a new remote
// controller kept with the bodies. A fresh local survivor of the same type is then created at the
// player's spawn slot and registered as local.
void GameStateHandler::onRespawn(boost::shared_ptr<Human> human)
{
    if (!stage || !human || !localController || localController->getHuman() != human ||
        human->getType() == NO_CHARACTER)
        return;
    // The old body stays, driven like another player's.
    const boost::shared_ptr<HumanController> old = localController;
    if (const auto handler = boost::dynamic_pointer_cast<events::EventHandler>(old))
        services.core->removeEventHandler(handler);
    if (const auto input = boost::dynamic_pointer_cast<input::InputHandler>(old))
        services.core->removeInputHandler(input);
    const auto body = boost::make_shared<RemotePlayerHumanController>(human);
    services.core->addEventHandler(body, CharacterLoader::INGAME);
    deadControllers.push_back(body);

    const boost::shared_ptr<PlayerInfo> player =
        PlayersState::getInstance()->getPlayer(services.outbox->localPlayerId());
    if (!player)
        return;
    const boost::shared_ptr<scenes::SpawnPoint> spawnPoint = stage->getScene()->getSpawnPoint(player->spawnSlot);
    // The old controller is released only once the local player is found, and before a missing
    // spawn point ends the respawn.
    old->release(false);
    if (!spawnPoint)
        return;
    addHumanController(services.loader->createLocalHuman(human->getType(), *spawnPoint, isBlackLakeWoods()), true);
}

// Holds one subscription for each object with a motion state; the list from an earlier stage is
// cleared first.
void GameStateHandler::onStageLoaded(boost::shared_ptr<Stage> loaded)
{
    stage = loaded;
    objectConnections.clear();
    const auto objects = entities()->getAllObjects();
    for (const boost::shared_ptr<old_entities::Object>& object : *objects)
        if (const boost::shared_ptr<old_entities::MotionState> motion = object->getMotionState())
            objectConnections.emplace_back(motion->connectTransformChanged(
                [this](int id, const algebra::Vector3d& position, const algebra::Quaternion& orientation) {
                    onObjectMoved(id, position, orientation);
                }));
}

// Also empties the character handler's dead humans, so afterwards isCharacterInGame reports no
// one.
void GameStateHandler::reset()
{
    stage.reset();
    objectConnections.clear();
    spectrumConnections = MonsterKindViews::FormConnections();
    humanControllers.clear();
    deadControllers.clear();
    services.characterHandler->clearDeadHumans();
    movedObjects.clear();
    destroyedIds.clear();
    localController.reset();
    monsterController.reset();
}

// Only a living survivor is killed; false tells GameNetworkHandler::onRemovePlayer that the leaver
// had no living survivor.
bool GameStateHandler::killHuman(CharacterType type)
{
    if (!hasHumanController(type))
        return false;
    services.death->kill(type, true);
    return true;
}

// Traced for a survivor that died: its controller left the living map in onHumanDied, so the check
// falls through to the character handler's dead humans. If a body of that type is there, the
// character counts as in game, and isCharacterDead is then true.
bool GameStateHandler::isCharacterInGame(CharacterType type) const
{
    if (hasHumanController(type))
        return true;
    for (const auto& entry : services.characterHandler->getDeadHumans())
        if (entry.second && entry.second->getType() == type)
            return true;
    return false;
}

bool GameStateHandler::isCharacterDead(CharacterType type) const
{
    return isCharacterInGame(type) && !hasHumanController(type);
}

boost::shared_ptr<HumanController> GameStateHandler::getHumanController(CharacterType type) const
{
    auto found = humanControllers.find(type);
    return found == humanControllers.end() ? nullptr : found->second;
}

// info and its state must not be null, because both are dereferenced. Unknown types are ignored.
void GameStateHandler::updateHumanInfo(boost::shared_ptr<HumanInfo> info)
{
    const boost::shared_ptr<HumanController> controller = getHumanController(info->type);
    if (!controller)
        return;
    // The next snapshot carries this record; its state is copied too, so the
    // record stays the survivor's own.
    HumanInfo& current = *controller->getHuman()->getInfo();
    current = *info;
    current.state = boost::make_shared<CharacterStateInfo>(*info->state);
    controller->applyHumanInfo(info);
}

// Unlike updateHumanInfo, this leaves the survivor's stored record as it was; only its controller
// sees the received one.
void GameStateHandler::applyHumanInfo(boost::shared_ptr<HumanInfo> info)
{
    if (const boost::shared_ptr<HumanController> controller = getHumanController(info->type))
        controller->applyHumanInfo(info);
}

// The request's state is written into the monster, and the controller then gets the monster's full
// info as getMonsterInfo returns it after that write, rather than the bare request.
void GameStateHandler::applyMonsterRequest(const MonsterActionRequest& request)
{
    if (!monsterController || !monsterController->getMonster())
        return;
    const boost::shared_ptr<Monster> monster = monsterController->getMonster();
    monster->setStateInfo(request.state);
    monsterController->applyMonsterInfo(monster->getMonsterInfo());
}

void GameStateHandler::applyMonsterInfo(boost::shared_ptr<MonsterInfo> info)
{
    if (monsterController)
        monsterController->applyMonsterInfo(info);
}

// Builds the host's snapshots. Each count field is set from its vector's size; for example, three
// living survivors give humanCount 3. The monster info stays as constructed when there is no
// monster. Object poses come from movedObjects.takeDue, with a check that skips objects no longer
// in the entity system. Destroyed ids are cleared once copied, so each goes out once.
GameStateHandler::GameStates GameStateHandler::buildGameStates()
{
    GameStates states{boost::make_shared<CharactersGameState>(), boost::make_shared<ObjectsGameState>(),
                      boost::make_shared<DestroyedObjectsGameState>()};
    for (const auto& entry : humanControllers)
        states.characters->humans.push_back(entry.second->getHuman()->getInfo());
    states.characters->humanCount = static_cast<std::int32_t>(states.characters->humans.size());
    if (monsterController && monsterController->getMonster())
        states.characters->monster = monsterController->getMonster()->getMonsterInfo();
    const auto exists = [](int id) { return entities()->getObject(id) != nullptr; };
    for (const boost::shared_ptr<ObjectInfo>& pose : movedObjects.takeDue(exists))
        states.objects->objects.push_back(pose);
    states.objects->objectCount = static_cast<std::int32_t>(states.objects->objects.size());
    states.destroyed->objectIds.assign(destroyedIds.begin(), destroyedIds.end());
    destroyedIds.clear();
    return states;
}

// Ids that arrive after the stage is gone are dropped.
void GameStateHandler::destroyObjects(const std::list<int>& ids)
{
    if (!stage)
        return;
    for (int id : ids)
        stage->destroyObject(id);
}

// Called from the motion-state subscriptions. Objects the entity system no longer holds are
// skipped, and the pose waits in movedObjects for buildGameStates.
void GameStateHandler::onObjectMoved(int id, const algebra::Vector3d& position, const algebra::Quaternion& orientation)
{
    if (!entities()->getObject(id))
        return;
    const auto info = boost::make_shared<ObjectInfo>();
    info->id = id;
    info->position = Vector3dInfo(position);
    info->orientation = QuaternionInfo(orientation);
    movedObjects.note(info);
}

bool GameStateHandler::isBlackLakeWoods() const
{
    return stage && stage->isBlackLakeWoods();
}

// Handles dead-character packets and join announcements; other labels are ignored.
void GameStateHandler::onPeerPacket(boost::shared_ptr<network::UdpPacket> packet, const tolvek_network::Sender&)
{
    if (packet->label() == DeadCharacters::LABEL)
        onDeadCharacters(*packet);
    // A player who joined late holds the stage now and knows none of the poses.
    else if (packet->label() == PlayerJoinedGame::LABEL)
        movedObjects.sendAllAgain();
}

// Bodies arrive as a batch, and a packet received without a stage is dropped. Each body gets a
// dead remote controller, kept with the bodies when created. Its items go to the body the
// character handler holds under the same body id, if there is one.
void GameStateHandler::onDeadCharacters(network::UdpPacket& packet)
{
    if (!stage)
        return;
    auto message = boost::make_shared<DeadCharacters>();
    if (!packet.buildInto(message))
        return;
    for (const boost::shared_ptr<DeadHumanData>& body : message->bodies)
    {
        const boost::shared_ptr<RemotePlayerHumanController> controller =
            services.loader->createDeadRemoteHuman(*body, isBlackLakeWoods());
        if (const boost::shared_ptr<Human> dead = services.characterHandler->getDeadHumans().get(body->bodyId))
            services.bodyItems->addItems(*dead, std::vector<int>(body->items->items.begin(), body->items->items.end()));
        if (controller)
            deadControllers.push_back(controller);
    }
}

} // namespace tolvek
