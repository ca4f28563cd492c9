/*
 * Applies survivor deaths the same way on every copy. requestKill goes to the host; the host's
 * broadcastKill sends KillCharacter with the current lives and then kills locally. Every receiver
 * adopts those lives and kills too. kill plays the monster attack, marks the human dead, counts
 * and announces the death, fires died and passes it to the game mode. A joiner gets a
 * DeadCharacters snapshot. Requests and peer packets are ignored while no stage is loaded.
 */
#include "game/rules/DeathSystem.h"

#include <algorithm>
#include <map>
#include <string>

#include <boost/make_shared.hpp>

#include "game/characters/CharacterHandler.h"
#include "game/characters/monsters/Attack.h"
#include "game/characters/monsters/Monster.h"
#include "game/characters/monsters/MonsterActions.h"
#include "game/characters/survivors/Human.h"
#include "game/characters/survivors/ItemActions.h"
#include "game/protocol/CharacterStateInfo.h"
#include "game/protocol/DeadCharacters.h"
#include "game/protocol/GameSettings.h"
#include "game/protocol/HostInfo.h"
#include "game/protocol/HumanInfo.h"
#include "game/protocol/KillCharacter.h"
#include "game/protocol/KillCharacterRequest.h"
#include "game/protocol/PlayerInfo.h"
#include "game/protocol/PlayerJoinedGame.h"
#include "game/protocol/PlayersState.h"
#include "game/rules/GameModeSystem.h"
#include "game/rules/Item.h"
#include "game/rules/KillStatistics.h"
#include "game/rules/LifeMode.h"
#include "game/session/MessageSystem.h"
#include "game/session/TolvekClient.h"

namespace tolvek
{

namespace
{

// Texts for the death announcement; another player's name goes between PLAYER and DIED.
const char YOU_DIED[] = "You died!";
const char PLAYER[] = "Player ";
const char DIED[] = " died!";

} // namespace

// Statistics start as a NoKillStatistics, so kill can record without a null check.
DeathSystem::DeathSystem(boost::shared_ptr<CharacterHandler> characterHandler,
                         boost::shared_ptr<tolvek_network::TolvekClient> client,
                         boost::shared_ptr<GameModeSystem> gameModes)
    : NetworkObserver(false),
      characterHandler(characterHandler),
      client(client),
      gameModes(gameModes),
      statistics(boost::make_shared<NoKillStatistics>())
{
}

void DeathSystem::setKillStatistics(boost::shared_ptr<KillStatistics> value)
{
    // A null value falls back to NoKillStatistics, so statistics is never null.
    statistics = value ? value : boost::make_shared<NoKillStatistics>();
}

void DeathSystem::requestKill(CharacterType type)
{
    if (!stage)
        return;
    // A client does not kill on its own; it asks the host, and the host decides through
    // broadcastKill.
    if (client->isHost())
        broadcastKill(type);
    else
        client->sendToHost(boost::make_shared<KillCharacterRequest>(type), true);
}

void DeathSystem::broadcastKill(CharacterType type)
{
    // Once the game has ended, no more kills are sent or applied.
    if (gameModes->hasGameEnded())
        return;
    // The lives are read before this copy's kill runs onHumanDeath. Receivers therefore get the
    // count the host had before this death.
    client->sendToAll(boost::make_shared<KillCharacter>(type, currentLives()), true);
    kill(type, false);
}

void DeathSystem::kill(CharacterType type, bool silent)
{
    const boost::shared_ptr<PlayersState> players = PlayersState::getInstance();
    const boost::shared_ptr<PlayerInfo> me = players->getPlayer(client->localPlayerId());
    // The attack plays on every non-monster player's copy, even when the human then turns out to
    // be missing or already dead.
    if (me && !isMonster(me->character))
        playMonsterAttack();
    const boost::shared_ptr<Human> human = characterHandler->getHuman(type);
    // A repeated or unknown kill stops here, so a second KillCharacter for the same survivor
    // changes nothing more.
    if (!human || human->isDead())
        return;
    human->die(false);
    // A silent death, or a copy with no local player, neither counts statistics nor shows a
    // message.
    if (me && !silent)
    {
        // Only the monster player's copy records the kill.
        if (isMonster(me->character))
            statistics->recordKillStats(type);
        showDeathMessage(type);
    }
    // silentDeath is true only while died runs, so slots can read isSilentDeath during the signal.
    silentDeath = silent;
    died(human);
    silentDeath = false;
    // The survivor is appended to deadSurvivors only in normal mode.
    if (GameSettings::getInstance()->gameMode == NORMAL_MODE)
        players->deadSurvivors.push_back(type);
    gameModes->onHumanDeath(human, silent);
}

boost::signals2::connection DeathSystem::connectDied(const DiedSignal::slot_type& slot)
{
    return died.connect(slot);
}

void DeathSystem::onPeerPacket(boost::shared_ptr<network::UdpPacket> packet, const tolvek_network::Sender& sender)
{
    if (!stage)
        return;
    switch (packet->label())
    {
    case KillCharacterRequest::LABEL:
    {
        const auto request = boost::make_shared<KillCharacterRequest>();
        // Only the host acts on a request, and only when the packet decodes.
        if (client->isHost() && packet->buildInto(request))
            broadcastKill(request->victim);
        break;
    }
    case PlayerJoinedGame::LABEL:
        // A joiner that announces itself gets the bodies and the lives sent straight to its own
        // address.
        if (client->isHost() && sender.address && packet->buildInto(boost::make_shared<PlayerJoinedGame>()))
            client->network::UdpPacketObserver::send(makeDeadCharacters(), sender.address, true);
        break;
    case KillCharacter::LABEL:
    {
        const auto message = boost::make_shared<KillCharacter>();
        if (!packet->buildInto(message))
            break;
        // The host's lives are adopted before the kill, so the game mode counts this death from
        // the host's figure.
        takeLives(message->lives);
        kill(message->victim, false);
        break;
    }
    case DeadCharacters::LABEL:
    {
        const auto message = boost::make_shared<DeadCharacters>();
        // Only the lives are taken from the snapshot here.
        if (packet->buildInto(message))
            takeLives(message->lives);
        break;
    }
    default:
        break;
    }
}

void DeathSystem::onMasterPacket(boost::shared_ptr<network::TcpPacket> packet)
{
    // HostInfo from the master while a stage is running and the game has not ended is passed to
    // the game mode's onHostTaken.
    if (stage && packet->label() == tolvek_network::HostInfo::LABEL && !gameModes->hasGameEnded())
        gameModes->onHostTaken();
}

void DeathSystem::onStageLoaded(boost::shared_ptr<Stage> loaded)
{
    stage = loaded;
}

void DeathSystem::onStageUnloaded()
{
    stage.reset();
}

void DeathSystem::showDeathMessage(CharacterType type) const
{
    const boost::shared_ptr<PlayersState> players = PlayersState::getInstance();
    const boost::shared_ptr<PlayerInfo> me = players->getPlayer(client->localPlayerId());
    std::string text;
    // Your own death reads "You died!", and another player's shows their name. A character nobody
    // plays leaves the text empty, and that empty text is still passed to showMessage.
    if (me && me->character == type)
        text = YOU_DIED;
    else if (players->isCharacterTaken(type))
        text = PLAYER + players->getPlayerByCharacterType(type)->name + DIED;
    showMessage(text);
}

boost::shared_ptr<DeadCharacters> DeathSystem::makeDeadCharacters() const
{
    const auto message = boost::make_shared<DeadCharacters>();
    message->lives = currentLives();
    // By body id, so every joiner gets the bodies in the order they fell.
    const utils::PointerMap<int, Human>& bodies = characterHandler->getDeadHumans();
    // Copying into a std::map sorts by key; for example, ids 3, 1, 2 come out as 1, 2, 3 whatever
    // order the PointerMap iterates in.
    const std::map<int, boost::shared_ptr<Human>> ordered(bodies.begin(), bodies.end());
    for (const auto& entry : ordered)
    {
        const boost::shared_ptr<HumanInfo> info = entry.second->getInfo();
        const auto body = boost::make_shared<DeadHumanData>();
        body->type = info->type;
        body->position = info->state->position;
        body->orientation = info->state->orientation;
        body->items->owner = info->type;
        // A body without an inventory is sent with an empty item list, still owned by its type.
        if (const boost::shared_ptr<Inventory> inventory = entry.second->getInventory())
            for (const boost::shared_ptr<Item>& item : inventory->getItems())
                body->items->items.push_back(item->getId());
        body->bodyId = entry.first;
        message->bodies.push_back(body);
    }
    return message;
}

void DeathSystem::playMonsterAttack() const
{
    const boost::shared_ptr<Monster> monster = characterHandler->getMonster();
    // The animation plays only when the monster, its actions and its attack all exist.
    if (monster && monster->getMonsterActions() && monster->getMonsterActions()->attack)
        monster->getMonsterActions()->attack->playAnimation();
}

int DeathSystem::currentLives() const
{
    return gameModes->getLifeMode()->getLives();
}

void DeathSystem::takeLives(int lives)
{
    // Any negative count is stored as 0, not only the -1 marker.
    gameModes->getLifeMode()->setLives(std::max(0, lives));
}

} // namespace tolvek
