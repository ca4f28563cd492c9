/*
 * Runs the item rules of a networked game: picking up stage objects, recharging flashlights from
 * batteries and looting dead survivors. The host applies each request with pickItem or
 * takeDeadItems and then broadcasts the result. Every other copy forwards its requests to the host
 * and applies any broadcast results it receives in onPeerPacket. A stage must be loaded for
 * requests and packets to be handled. A copy that joins late receives every present survivor's
 * items in one message.
 */
#include "game/rules/ItemRules.h"

#include <boost/make_shared.hpp>

#include "engine/world/old_entities/Actor.h"
#include "engine/world/old_entities/EntitySystem.h"
#include "engine/world/old_entities/Object.h"
#include "game/characters/CharacterHandler.h"
#include "game/characters/survivors/Human.h"
#include "game/characters/survivors/ItemActions.h"
#include "game/protocol/AddDeadItems.h"
#include "game/protocol/AddDeadItemsRequest.h"
#include "game/protocol/AddItem.h"
#include "game/protocol/AddItemRequest.h"
#include "game/protocol/CharacterItems.h"
#include "game/protocol/CharactersItems.h"
#include "game/protocol/PlayerJoinedGame.h"
#include "game/protocol/PlayersState.h"
#include "game/rules/Deeds.h"
#include "game/rules/Item.h"
#include "game/rules/ItemDatabase.h"
#include "game/rules/Stage.h"
#include "game/session/MessageSystem.h"
#include "game/session/SteamStatNames.h"
#include "game/session/TolvekClient.h"

namespace tolvek
{

namespace
{

// Every object numbered below the traps starts idle, items and the rest.
const int FIRST_IDLE_MASK = 1;
const int LAST_IDLE_MASK = 499;
const int IDLE_VALUE = 10;

} // namespace

ItemRules::ItemRules(boost::shared_ptr<CharacterHandler> characters,
                     boost::shared_ptr<tolvek_network::TolvekClient> client, boost::shared_ptr<Deeds> deeds)
    : NetworkObserver(false), characters(characters), client(client),
      deeds(deeds)
{
}

void ItemRules::onStageLoaded(boost::shared_ptr<Stage> newStage)
{
    // The stage is kept until unload; while it is set, requests and packets are handled.
    stage = newStage;
    const boost::shared_ptr<old_entities::EntitySystem> entities = old_entities::EntitySystem::getInstance();
    // The two lookups are walked in turn, so batteries outside the idle range get the same value.
    for (const auto& found : {entities->getObjectsWithMaskInRange(FIRST_IDLE_MASK, LAST_IDLE_MASK),
                              entities->getObjectsWithMask(BATTERY_MASK)})
        for (const auto& object : *found)
            object->setCustomParameter(IDLE_VALUE);
}

void ItemRules::onStageUnloaded()
{
    stage.reset();
}

void ItemRules::requestPickItem(int picker, int objectId)
{
    // Picker numbers that are not survivors are dropped before the cast to CharacterType.
    if (!stage || !isSurvivorType(picker))
        return;
    const boost::shared_ptr<old_entities::Object> object = old_entities::EntitySystem::getInstance()->getObject(objectId);
    if (!object)
        return;
    const CharacterType type = static_cast<CharacterType>(picker);
    const boost::shared_ptr<Human> human = characters->getHuman(type);
    // A battery is refused, before any network traffic, while the picker's battery is above
    // FULL_ENOUGH; only the picker's own copy shows why.
    if (object->getMask() == BATTERY_MASK && human && human->getBattery() > FULL_ENOUGH)
    {
        if (isLocal(type))
            showMessage("Your flashlight is already charged!");
        return;
    }
    // The host decides, and it broadcasts only when pickItem succeeded. A guest only asks, and it
    // applies any AddItem result it receives.
    if (client->isHost())
    {
        if (pickItem(type, objectId))
            client->sendToAll(boost::make_shared<AddItem>(type, objectId), true);
    }
    else
        client->sendToHost(boost::make_shared<AddItemRequest>(type, objectId), true);
}

bool ItemRules::pickItem(CharacterType picker, int objectId)
{
    const boost::shared_ptr<old_entities::Object> object = old_entities::EntitySystem::getInstance()->getObject(objectId);
    const boost::shared_ptr<Human> human = object ? characters->getHuman(picker) : nullptr;
    // Without a local player the pick is not applied and the host sends nothing.
    if (!human || !localPlayer())
        return false;
    // The object's mask is used as the item id, so inventories are keyed by mask numbers.
    const int mask = object->getMask();
    const boost::shared_ptr<Inventory> inventory = human->getInventory();
    if (inventory->hasItem(mask))
    {
        if (isLocal(picker))
            showMessage("You already have this item");
        // Already holding the id still counts as success, so the object stays and the host still
        // broadcasts AddItem.
        return true;
    }
    showPickMessage(picker, mask);
    // The object is destroyed before the battery branch, so a battery is used up even though it
    // never enters the inventory.
    stage->destroyObject(object);
    if (mask == BATTERY_MASK)
    {
        if (isLocal(picker))
            deeds->addOne(steam_names::BATTERIES_PICKED);
        rechargeFlashlight(picker);
        return true;
    }
    inventory->addItem(boost::make_shared<Item>(mask), true);
    if (isLocal(picker))
    {
        noteItem(itemName(mask));
        noteItemCount(*human);
    }
    return true;
}

void ItemRules::requestTakeDeadItems(int looter, int bodyId)
{
    if (!stage || !isSurvivorType(looter))
        return;
    const CharacterType type = static_cast<CharacterType>(looter);
    if (client->isHost())
    {
        takeDeadItems(type, bodyId);
        client->sendToAll(boost::make_shared<AddDeadItems>(type, bodyId), true);
    }
    else
        client->sendToHost(boost::make_shared<AddDeadItemsRequest>(type, bodyId), true);
}

void ItemRules::takeDeadItems(CharacterType looter, int bodyId)
{
    const boost::shared_ptr<Human> human = characters->getHuman(looter);
    const boost::shared_ptr<Human> body = characters->getDeadHumans().get(bodyId);
    if (!human || !body)
        return;
    const std::vector<boost::shared_ptr<Item>> items = body->getInventory()->getItems();
    // An empty body still falls through, so it is marked looted like any other.
    if (items.empty())
        showEmptyBodyMessage(looter);
    if (!localPlayer())
        return;
    const boost::shared_ptr<Inventory> inventory = human->getInventory();
    for (const boost::shared_ptr<Item>& item : items)
    {
        // The message is shown for every item, including ones the looter already holds and
        // therefore skips.
        showPickMessage(looter, item->getId());
        if (inventory->hasItem(item->getId()))
            continue;
        // The body's own Item objects are handed over. The local vector keeps them alive while the
        // body's inventory is cleared below.
        inventory->addItem(item, true);
        if (isLocal(looter))
            noteItem(itemName(item->getId()));
    }
    if (isLocal(looter))
        noteItemCount(*human);
    // Clearing empties the body's inventory and, if it has a window, closes it.
    body->getInventory()->clear();
    const boost::shared_ptr<old_entities::Actor> actor = body->getActor();
    // The looted mask, a zero custom parameter and disabled physics together mark the body as done
    // on this copy.
    actor->setMask(LOOTED_MASK);
    actor->setCustomParameter(0);
    actor->disablePhysics();
}

void ItemRules::addItems(Human& body, const std::vector<int>& itemIds)
{
    // These adds are silent, and a repeated id replaces the held object instead of adding a second
    // one.
    for (int id : itemIds)
        body.getInventory()->addItem(boost::make_shared<Item>(id), false);
}

// Only the picker's own copy knows its flashlight; the others learn it from its state.
void ItemRules::rechargeFlashlight(CharacterType picker)
{
    const boost::shared_ptr<Human> human = characters->getHuman(picker);
    if (human && isLocal(picker))
        human->setBattery(human->getBattery() + 1.0f);
}

void ItemRules::showPickMessage(CharacterType picker, int itemId)
{
    const boost::shared_ptr<PlayerInfo> local = localPlayer();
    // Copies whose local player is not a survivor show no item messages at all.
    if (!local || !isSurvivor(local->character))
        return;
    if (local->character == picker)
        return showMessage(itemId == BATTERY_MASK ? std::string("You got a battery") : "You got a " + itemName(itemId));
    const boost::shared_ptr<PlayersState> players = PlayersState::getInstance();
    // Other players' batteries go unmentioned, and so does a picker that no player controls.
    if (itemId != BATTERY_MASK && players->isCharacterTaken(picker))
        showMessage("Player " + players->getPlayerByCharacterType(picker)->name + " got a " + itemName(itemId));
}

void ItemRules::showEmptyBodyMessage(CharacterType looter)
{
    const boost::shared_ptr<PlayerInfo> local = localPlayer();
    if (!local || !isSurvivor(local->character))
        return;
    if (local->character == looter)
        return showMessage("You found no items with this dead body");
    const boost::shared_ptr<PlayersState> players = PlayersState::getInstance();
    if (players->isCharacterTaken(looter))
        showMessage("Player " + players->getPlayerByCharacterType(looter)->name + " found no items with a dead body");
}

void ItemRules::noteItem(const std::string& name)
{
    // The names come from the table after underscores are replaced, so Silver_Key in the table
    // matches Silver Key here.
    if (name == "Silver Key")
        deeds->achieve(steam_names::PICK_A_SILVER_KEY);
    else if (name == "Hammer" || name == "Crowbar")
        deeds->achieve(steam_names::PICK_A_HAMMER_OR_CROWBAR);
}

void ItemRules::noteItemCount(const Human& holder)
{
    // Reaching the threshold is enough: a count equal to MANY_ITEMS already achieves it.
    if (holder.getInventory()->getItems().size() >= static_cast<std::size_t>(MANY_ITEMS))
        deeds->achieve(steam_names::HOLD_MORE_THAN_10_ITEMS);
}

boost::shared_ptr<PlayerInfo> ItemRules::localPlayer() const
{
    // This may be null when the local id names no player, which every caller checks.
    return PlayersState::getInstance()->getPlayer(client->localPlayerId());
}

bool ItemRules::isLocal(CharacterType type) const
{
    const boost::shared_ptr<PlayerInfo> local = localPlayer();
    return local && local->character == type;
}

void ItemRules::onPeerPacket(boost::shared_ptr<network::UdpPacket> packet, const tolvek_network::Sender& sender)
{
    // Every packet, requests and results alike, is ignored while no stage is loaded.
    if (!stage)
        return;
    switch (packet->label())
    {
    case AddItemRequest::LABEL:
    {
        auto request = boost::make_shared<AddItemRequest>();
        // Only the host answers requests, and it broadcasts AddItem only when pickItem succeeded.
        if (client->isHost() && packet->buildInto(request) && pickItem(request->taker, request->objectId))
            client->sendToAll(boost::make_shared<AddItem>(request->taker, request->objectId), true);
        break;
    }
    case AddDeadItemsRequest::LABEL:
    {
        auto request = boost::make_shared<AddDeadItemsRequest>();
        if (!client->isHost() || !packet->buildInto(request))
            break;
        // Unlike item picks, this result is broadcast whatever takeDeadItems did.
        takeDeadItems(request->taker, request->bodyId);
        client->sendToAll(boost::make_shared<AddDeadItems>(request->taker, request->bodyId), true);
        break;
    }
    case PlayerJoinedGame::LABEL:
        sendItems(sender);
        break;
    case AddItem::LABEL:
    {
        auto result = boost::make_shared<AddItem>();
        // Results are applied on any copy, host or not, once the packet parses.
        if (packet->buildInto(result))
            pickItem(result->taker, result->objectId);
        break;
    }
    case AddDeadItems::LABEL:
    {
        auto result = boost::make_shared<AddDeadItems>();
        if (packet->buildInto(result))
            takeDeadItems(result->taker, result->bodyId);
        break;
    }
    case CharactersItems::LABEL:
        receiveItems(*packet);
        break;
    default:
        break;
    }
}

// The living survivors' items, in type order, for a copy that joined late.
void ItemRules::sendItems(const tolvek_network::Sender& sender)
{
    // A sender with no address has nowhere to be answered.
    if (!sender.address)
        return;
    auto message = boost::make_shared<CharactersItems>();
    // Absent survivors are skipped, so the message holds one entry per survivor present.
    for (int type = SURVIVOR_0; type <= SURVIVOR_3; ++type)
    {
        const boost::shared_ptr<Human> human = characters->getHuman(type);
        if (!human)
            continue;
        auto entry = boost::make_shared<CharacterItems>();
        entry->owner = human->getType();
        for (const boost::shared_ptr<Item>& item : human->getInventory()->getItems())
            entry->items.push_back(item->getId());
        message->items.push_back(entry);
    }
    // The message is sent reliably to the joiner's address alone, through the send of the
    // UdpPacketObserver base.
    client->network::UdpPacketObserver::send(message, sender.address, true);
}

void ItemRules::receiveItems(network::UdpPacket& packet)
{
    auto message = boost::make_shared<CharactersItems>();
    if (!packet.buildInto(message))
        return;
    for (const boost::shared_ptr<CharacterItems>& entry : message->items)
    {
        // A null entry, or an owner with no survivor, is skipped rather than failing the whole
        // message.
        const boost::shared_ptr<Human> human = entry ? characters->getHuman(entry->owner) : nullptr;
        if (!human)
            continue;
        // These adds are silent, and a repeated id replaces rather than duplicates, so receiving
        // the same message twice leaves each inventory's ids and order as they were.
        for (int id : entry->items)
            human->getInventory()->addItem(boost::make_shared<Item>(id), false);
    }
}

} // namespace tolvek
