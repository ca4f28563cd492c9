/*
 * Keeps survivors, the monster and moved objects matching between the host and its clients while a
 * stage is loaded. On each tick, handle sends this copy's own survivor record and monster request:
 * a client sends them to the host, and the host writes them straight into GameStateHandler. The
 * host then broadcasts snapshots that GameStateHandler builds. Received snapshots and records pass
 * through onPeerPacket, which drops survivors held after a death and monster states held after a
 * Berserker teleport. Master packets about leaving players and host info can hand the monster to
 * the computer. onStageLoaded creates this copy's characters through CharacterLoader, and
 * onStageUnloaded removes them all and clears the timers.
 */
#include "game/match/GameNetworkHandler.h"

#include <boost/make_shared.hpp>
#include <OgreLogManager.h>

#include "engine/media/audio/Sound.h"
#include "engine/network/network/TcpPacket.h"
#include "engine/network/network/UdpPacket.h"
#include "engine/world/core/Core.h"
#include "engine/world/old_entities/Actor.h"
#include "engine/world/old_entities/EntitySystem.h"
#include "engine/world/old_entities/Object.h"
#include "engine/world/scenes/Scene.h"
#include "game/characters/CharacterLoader.h"
#include "game/characters/RuleServices.h"
#include "game/characters/monsters/LocalMonsterController.h"
#include "game/characters/monsters/MonsterController.h"
#include "game/characters/survivors/Human.h"
#include "game/characters/survivors/HumanController.h"
#include "game/characters/survivors/LocalPlayerHumanController.h"
#include "game/characters/survivors/RemotePlayerHumanController.h"
#include "game/match/GameStateHandler.h"
#include "game/match/GameStateOutbox.h"
#include "game/protocol/CharactersGameState.h"
#include "game/protocol/DestroyedObjectsGameState.h"
#include "game/protocol/HostInfo.h"
#include "game/protocol/HumanInfo.h"
#include "game/protocol/MonsterActionRequest.h"
#include "game/protocol/ObjectsGameState.h"
#include "game/protocol/PlayerJoinedGame.h"
#include "game/protocol/PlayersState.h"
#include "game/protocol/RemovePlayer.h"
#include "game/protocol/StageState.h"
#include "game/rules/Stage.h"
#include "game/session/MessageSystem.h"

namespace tolvek
{

namespace
{

// Duration passed to moveTo and rotateTo for each received object pose.
const float OBJECT_MOVE_SECONDS = 0.1f;

} // namespace

// The base handler starts at FREQUENCY. handle sets HOST_FREQUENCY or CLIENT_FREQUENCY on every
// tick, so this start value lasts only until the first tick with a stage.
GameNetworkHandler::GameNetworkHandler(boost::shared_ptr<GameStateOutbox> outbox,
                                       boost::shared_ptr<GameStateHandler> stateHandler,
                                       boost::shared_ptr<CharacterLoader> loader,
                                       boost::shared_ptr<GrabConstraints> grabs,
                                       boost::shared_ptr<audio::Sound> disconnectSound)
    : NetworkObserver(false),
      EventHandler(FREQUENCY),
      outbox(outbox),
      stateHandler(stateHandler),
      loader(loader),
      grabs(grabs),
      disconnectSound(disconnectSound ? disconnectSound
                                      : core::Core::getInstance()->getSound(DISCONNECT_SOUND, core::Core::DEFAULT))
{
}

// Always returns true. The order matters on the host: sendOwnCharacter writes the host's own
// survivor record into the registry before broadcast builds the snapshot, so the same tick's
// snapshot carries it.
bool GameNetworkHandler::handle(float elapsed)
{
    // With no stage nothing runs, so the hold and teleport timers stay frozen until a stage is
    // loaded.
    if (!stateHandler->getStage())
        return true;
    runPostTeleportTimer(elapsed);
    const bool host = outbox->isHost();
    // The host role is read again on every tick, so a copy that becomes host switches rate on its
    // next tick.
    setFrequency(host ? HOST_FREQUENCY : CLIENT_FREQUENCY);
    sendOwnCharacter(host);
    runHoldTimers(elapsed);
    if (!host)
        return true;
    broadcast();
    return true;
}

// Sends or applies this copy's own characters: a living local survivor's record, and the action
// request of a monster driven on this copy. A player's controller supplies its own HumanInfo; any
// other local controller falls back to the survivor's stored info.
void GameNetworkHandler::sendOwnCharacter(bool host)
{
    const boost::shared_ptr<HumanController> local = stateHandler->getLocalCharacter();
    if (local && local->getHuman() && !local->getHuman()->isDead())
    {
        const auto player = boost::dynamic_pointer_cast<LocalPlayerHumanController>(local);
        const boost::shared_ptr<HumanInfo> info = player ? player->getHumanInfo() : local->getHuman()->getInfo();
        if (!host)
        {
            // A client with a living survivor stops here, so on a client the monster part below
            // runs only when there is no living local survivor.
            outbox->sendToHost(info);
            return;
        }
        // The host has no one to send to. updateHumanInfo copies the record into the survivor,
        // where buildGameStates picks it up.
        stateHandler->updateHumanInfo(info);
    }
    const auto monster = boost::dynamic_pointer_cast<LocalMonsterController>(stateHandler->getMonsterController());
    // A monster that is not a LocalMonsterController, or one driven by another copy's player, has
    // no request to send from here.
    if (!monster || monster->getKind() == MonsterController::REMOTE_PLAYER)
        return;
    const boost::shared_ptr<MonsterActionRequest> request = monster->getActionRequest();
    // The host applies the request just as it would one received in onMonsterActionRequest.
    if (host)
        stateHandler->applyMonsterRequest(*request);
    else
        outbox->sendToHost(request);
}

void GameNetworkHandler::runHoldTimers(float elapsed)
{
    // Every timer runs every tick; all that ran out go at once.
    for (auto timer = holdTimers.begin(); timer != holdTimers.end();)
    {
        timer->second -= elapsed;
        // erase returns the following entry, which keeps the loop valid, and a timer that reaches
        // exactly zero is removed too. With HOLD_SECONDS of 5 and ticks of 0.05 seconds, the entry
        // goes after about a hundred ticks.
        timer = timer->second <= 0 ? holdTimers.erase(timer) : std::next(timer);
    }
}

// Counts the hold on monster states down; any negative value means idle. Traced with 0.1 and ticks
// of 0.05: 0.05 (held), then 0 (no longer held, since monsterStatesHeld needs more than zero),
// then -0.05, which is snapped to IDLE_TIMER.
void GameNetworkHandler::runPostTeleportTimer(float elapsed)
{
    if (postTeleportTimer < 0)
        return;
    postTeleportTimer -= elapsed;
    if (postTeleportTimer < 0)
        postTeleportTimer = IDLE_TIMER;
}

// A second teleport during a hold restarts the full 0.1 seconds.
void GameNetworkHandler::onBerserkerTeleported()
{
    postTeleportTimer = POST_TELEPORT_SECONDS;
}

// Runs on the host only. The characters snapshot goes out every time; object poses and destroyed
// ids go out only when there are any. buildGameStates empties its destroyed-id list, so each id is
// broadcast once.
void GameNetworkHandler::broadcast()
{
    const GameStateHandler::GameStates states = stateHandler->buildGameStates();
    outbox->sendToAll(states.characters);
    if (!states.objects->objects.empty())
        outbox->sendToAll(states.objects);
    if (!states.destroyed->objectIds.empty())
        outbox->sendToAll(states.destroyed);
}

// The first switch filters the labels. A stage state only marks a late join, and a monster request
// is handled whether or not a stage exists. The four snapshot and record labels need a stage, and
// every other label is ignored.
void GameNetworkHandler::onPeerPacket(boost::shared_ptr<network::UdpPacket> packet, const tolvek_network::Sender&)
{
    switch (packet->label())
    {
    case StageState::LABEL:
        // The announcement waits for the first characters snapshot applied in
        // onCharactersGameState.
        lateJoin = true;
        return;
    case MonsterActionRequest::LABEL:
        // There is no stage check here; applyMonsterRequest returns on its own when no monster
        // controller is set.
        onMonsterActionRequest(*packet);
        return;
    case CharactersGameState::LABEL:
    case ObjectsGameState::LABEL:
    case DestroyedObjectsGameState::LABEL:
    case HumanInfo::LABEL:
        break;
    default:
        return;
    }
    if (!stateHandler->getStage())
        return;
    switch (packet->label())
    {
    case CharactersGameState::LABEL:
        onCharactersGameState(*packet);
        break;
    case ObjectsGameState::LABEL:
        onObjectsGameState(*packet);
        break;
    case DestroyedObjectsGameState::LABEL:
        onDestroyedObjects(*packet);
        break;
    // After the filtering above, only HumanInfo can reach this branch.
    default:
        onHumanInfo(*packet);
        break;
    }
}

// Client side of the host's broadcast. A survivor not yet known gets a remote controller first, so
// players who appear mid-stage show up. If creation fails, nothing is registered, and
// applyHumanInfo then finds no controller and drops the record.
void GameNetworkHandler::onCharactersGameState(network::UdpPacket& packet)
{
    auto state = boost::make_shared<CharactersGameState>();
    if (!packet.buildInto(state))
        return;
    for (const boost::shared_ptr<HumanInfo>& info : state->humans)
    {
        // Without this, a snapshot sent before the host saw the death would raise a survivor that
        // just died here.
        if (isHeld(info->type))
            continue;
        if (!stateHandler->hasHumanController(info->type))
            stateHandler->addHumanController(loader->createRemoteHuman(info->type, stateHandler->isBlackLakeWoods()),
                                             false);
        stateHandler->applyHumanInfo(info);
    }
    // The monster part is applied only when there is a monster controller, the flag is clear and
    // no post-teleport hold is running.
    if (stateHandler->getMonsterController() && !state->flag && !monsterStatesHeld())
        stateHandler->applyMonsterInfo(state->monster);
    if (lateJoin)
    {
        // The host's GameStateHandler answers PlayerJoinedGame by sending every object pose again.
        // Clearing lateJoin makes this happen once per join.
        outbox->sendToHost(boost::make_shared<PlayerJoinedGame>(outbox->localPlayerId()));
        lateJoin = false;
    }
}

// Moves each known object to the host's pose; ids for which this copy has no object are skipped.
void GameNetworkHandler::onObjectsGameState(network::UdpPacket& packet)
{
    auto state = boost::make_shared<ObjectsGameState>();
    if (!packet.buildInto(state))
        return;
    const boost::shared_ptr<old_entities::EntitySystem> entities = old_entities::EntitySystem::getInstance();
    for (const boost::shared_ptr<ObjectInfo>& info : state->objects)
    {
        const boost::shared_ptr<old_entities::Object> object = entities->getObject(info->id);
        if (!object)
            continue;
        // A locked door the host has since opened weighs again.
        if (object->isStatic())
            object->unfreeze(true);
        // Any motion in progress is stopped before the new target is set.
        object->stopMotion();
        object->moveTo(info->position.toVector3d(), OBJECT_MOVE_SECONDS);
        algebra::Quaternion orientation = info->orientation.toQuaternion();
        // Normalising hands rotateTo a unit quaternion even when the received one has drifted from
        // length one.
        orientation.normalise();
        object->rotateTo(orientation, OBJECT_MOVE_SECONDS);
    }
}

void GameNetworkHandler::onDestroyedObjects(network::UdpPacket& packet)
{
    auto state = boost::make_shared<DestroyedObjectsGameState>();
    // The ids are copied into a list for destroyObjects, which ignores them while the registry has
    // no stage.
    if (packet.buildInto(state))
        stateHandler->destroyObjects(std::list<int>(state->objectIds.begin(), state->objectIds.end()));
}

// Host side of a client's record. For a known survivor, updateHumanInfo writes the record into it,
// so the next snapshot carries it. An unknown survivor gets a remote controller, placed at the
// record's position before it is registered as not local.
void GameNetworkHandler::onHumanInfo(network::UdpPacket& packet)
{
    auto info = boost::make_shared<HumanInfo>();
    if (!packet.buildInto(info))
        return;
    if (isHeld(info->type))
        return;
    if (stateHandler->hasHumanController(info->type))
    {
        stateHandler->updateHumanInfo(info);
        return;
    }
    const boost::shared_ptr<RemotePlayerHumanController> controller =
        loader->createRemoteHuman(info->type, stateHandler->isBlackLakeWoods());
    if (!controller)
        return;
    controller->getHuman()->getActor()->moveTo(info->state->position.toVector3d(), -1.0f);
    stateHandler->addHumanController(controller, false);
}

// Arrives at the host from the client who plays the monster. Traced: the host runs a COMPUTER
// monster and a request comes in; the loader switches the monster to remote, and the request is
// then applied to that new controller.
void GameNetworkHandler::onMonsterActionRequest(network::UdpPacket& packet)
{
    auto request = boost::make_shared<MonsterActionRequest>();
    if (!packet.buildInto(request))
        return;
    const boost::shared_ptr<MonsterController> current = stateHandler->getMonsterController();
    // A player takes the monster over from the computer, never from this copy's own player.
    if (current && current->getKind() == MonsterController::COMPUTER)
        stateHandler->setMonsterController(loader->switchMonsterToRemote());
    const boost::shared_ptr<MonsterController> controller = stateHandler->getMonsterController();
    // The request is dropped while this copy's own player drives the monster or while a teleport
    // hold is running.
    if (controller && controller->getKind() != MonsterController::LOCAL_PLAYER && !monsterStatesHeld())
        stateHandler->applyMonsterRequest(*request);
}

// Master packets with any other label are ignored.
void GameNetworkHandler::onMasterPacket(boost::shared_ptr<network::TcpPacket> packet)
{
    if (packet->label() == tolvek_network::RemovePlayer::LABEL)
        onRemovePlayer(*packet);
    else if (packet->label() == tolvek_network::HostInfo::LABEL)
        onHostInfo();
}

// The sound plays for every removal, before the stage check and the parse. A leaver who still had
// a living survivor is killed, and nothing more happens. Otherwise, the host hands the monster to
// the computer when the leaver's character was the monster and a remote player was driving it. A
// leaver whose survivor had already died matches neither case.
void GameNetworkHandler::onRemovePlayer(network::TcpPacket& packet)
{
    if (disconnectSound)
        disconnectSound->play();
    if (!stateHandler->getStage())
        return;
    auto message = boost::make_shared<tolvek_network::RemovePlayer>();
    if (!packet.buildInto(message))
        return;
    const boost::shared_ptr<PlayerInfo> player = PlayersState::getInstance()->getPlayer(message->playerId);
    if (!player)
        return;
    showMessage("Player " + player->name + " disconnected!");
    if (stateHandler->killHuman(player->character))
        return;
    const boost::shared_ptr<MonsterController> monster = stateHandler->getMonsterController();
    if (outbox->isHost() && isMonster(player->character) && monster &&
        monster->getKind() == MonsterController::REMOTE_PLAYER)
        switchMonsterToComputer();
}

// Runs on any copy: once the players state names no monster player, a monster still marked as
// driven by a remote player goes to the computer.
void GameNetworkHandler::onHostInfo()
{
    const boost::shared_ptr<MonsterController> monster = stateHandler->getMonsterController();
    if (!PlayersState::getInstance()->hasMonsterPlayer() && monster &&
        monster->getKind() == MonsterController::REMOTE_PLAYER)
        switchMonsterToComputer();
}

void GameNetworkHandler::switchMonsterToComputer()
{
    // setMonsterController also rewires the monster-kind views for the new controller.
    stateHandler->setMonsterController(loader->switchMonsterToAi());
}

// The timer is keyed by survivor type, so a second death of the same type restarts the full
// HOLD_SECONDS.
void GameNetworkHandler::onHumanDied(boost::shared_ptr<Human> human)
{
    // Every copy: a client hears of a leaver from the master before the host's
    // snapshots stop carrying its survivor, and would raise it again.
    if (human)
        holdTimers[human->getInfo()->type] = HOLD_SECONDS;
}

bool GameNetworkHandler::isHeld(int type) const
{
    const auto held = holdTimers.find(type);
    return held != holdTimers.end() && held->second > 0;
}

// Reads the scene of the stage held by GameStateHandler, not the stage passed to onStageLoaded, so
// GameStateHandler::onStageLoaded must have run first. The error is logged only when Ogre's log
// manager exists.
boost::shared_ptr<scenes::SpawnPoint> GameNetworkHandler::spawnPoint(int slot) const
{
    const boost::shared_ptr<scenes::SpawnPoint> point = stateHandler->getStage()->getScene()->getSpawnPoint(slot);
    if (!point && Ogre::LogManager::getSingletonPtr())
        Ogre::LogManager::getSingleton().logMessage(
            "No character created: the stage's scene has no spawn point " + std::to_string(slot), Ogre::LML_CRITICAL);
    return point;
}

// The monster's controller depends on who drives it: this copy's player, the computer on a host
// when no player picked the monster, or otherwise another player through a remote controller. The
// factory flag is true only for a stage named FACTORY.
void GameNetworkHandler::createMonster(CharacterType type, const scenes::SpawnPoint& point, bool ownMonster)
{
    const boost::shared_ptr<Stage> stage = stateHandler->getStage();
    const std::string name = stage->getName();
    const bool blackLakeWoods = stateHandler->isBlackLakeWoods();
    const bool factory = name == FACTORY;
    boost::shared_ptr<MonsterController> controller;
    if (ownMonster)
        controller = loader->createLocalMonster(type, point, blackLakeWoods, factory, name);
    else if (outbox->isHost() && !PlayersState::getInstance()->hasMonsterPlayer())
        controller = loader->createAiMonster(type, point, blackLakeWoods, factory, name);
    else
        controller = loader->createRemoteMonster(type, point, blackLakeWoods, factory, name);
    stateHandler->setMonsterController(controller);
}

// Creates this copy's characters. A monster player gets only the monster, at its own spawn slot.
// Any other player first creates the players state's monster at MONSTER_SPAWN_POINT, then its own
// survivor if it plays one. Without a monster type in the players state, neither is created. A
// missing spawn point skips only that character.
void GameNetworkHandler::onStageLoaded(boost::shared_ptr<Stage> stage)
{
    if (!stage || !stage->getScene())
        return;
    const boost::shared_ptr<PlayersState> players = PlayersState::getInstance();
    const boost::shared_ptr<PlayerInfo> player = players->getPlayer(outbox->localPlayerId());
    if (!player)
        return;
    const CharacterType type = player->character;
    if (isMonster(type))
    {
        if (const boost::shared_ptr<scenes::SpawnPoint> point = spawnPoint(player->spawnSlot))
            createMonster(type, *point, true);
        return;
    }
    if (!isMonster(players->monsterType))
        return;
    if (const boost::shared_ptr<scenes::SpawnPoint> point = spawnPoint(MONSTER_SPAWN_POINT))
        createMonster(players->monsterType, *point, false);
    // A survivor player whose slot is -1 gets no survivor.
    if (!isSurvivor(type) || player->spawnSlot == -1)
        return;
    if (const boost::shared_ptr<scenes::SpawnPoint> point = spawnPoint(player->spawnSlot))
        stateHandler->addHumanController(loader->createLocalHuman(type, *point, stateHandler->isBlackLakeWoods()),
                                         true);
}

void GameNetworkHandler::onStageUnloaded()
{
    // The constraints go before the bodies they hold.
    grabs->clearConstraints();
    loader->removeMonsterController();
    // Copies: a removal may reach back into the registry.
    const std::map<int, boost::shared_ptr<HumanController>> living = stateHandler->getHumanControllers();
    for (const auto& entry : living)
        loader->removeHuman(entry.second);
    const utils::PointerList<HumanController> dead = stateHandler->getDeadControllers();
    for (const boost::shared_ptr<HumanController>& controller : dead)
        loader->removeHuman(controller);
    // GameStateHandler::onHumanDied erased a dead local survivor from the living map and, because
    // it belonged to a local player, did not put it among the dead, so neither loop above reached
    // it.
    const boost::shared_ptr<HumanController> local = stateHandler->getLocalCharacter();
    if (local && local->getHuman() && local->getHuman()->isDead())
        loader->removeHuman(local);
    // The reset comes after the removals because the loops read the registry's maps and its local
    // controller.
    stateHandler->reset();
    holdTimers.clear();
    postTeleportTimer = IDLE_TIMER;
    lateJoin = false;
}

} // namespace tolvek
