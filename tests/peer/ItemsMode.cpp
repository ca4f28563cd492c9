/*
 * Runs the items stage of this peer copy, either on facts built here or on another stage's objects
 * passed in as Targets. Both constructors attach a ReachCounter that tallies, by label, the game
 * messages reaching the game, and the counter shares the `reached` map with sayDigest. The
 * handles() check gates run(), which sends honest asks, host tells or forged packets through the
 * client. Each command ends by printing one line on standard output for the driving script to
 * match.
 */
#include "ItemsMode.h"

#include <iostream>

#include <boost/make_shared.hpp>

#include "app/tolvek/ObserverPlaces.h"
#include "engine/network/network/AsioUdpAddress.h"
#include "game/protocol/AddDeadItems.h"
#include "game/protocol/AddDeadItemsRequest.h"
#include "game/protocol/AddItem.h"
#include "game/protocol/AddItemRequest.h"
#include "game/protocol/ArmScareTrap.h"
#include "game/protocol/ArmScareTrapRequest.h"
#include "game/protocol/EndGame.h"
#include "game/protocol/GrabObjectRequest.h"
#include "game/protocol/GrabObjectResponse.h"
#include "game/protocol/KillCharacter.h"
#include "game/protocol/KillCharacterRequest.h"
#include "game/protocol/ResetScareTrapRequest.h"
#include "game/protocol/TriggerScareTrap.h"
#include "game/session/Authority.h"
#include "game/session/NetworkObserver.h"
#include "harness/FakeSessionFacts.h"

namespace items_mode
{

namespace
{

using algebra::Vector3d;
using tolvek_network::DropReason;

const char* const LOOPBACK = "127.0.0.1";
const int KEY_MASK = 5;
const int DOOR_MASK = 1037;
const int TRAP_MASK = 2500;
const int SPECTRUM = tolvek::SPECTRUM;
const int BODY = 50;
// Inclusive bounds on the labels ReachCounter tallies, so 12 through 48 (37 labels) count and
// anything outside is ignored.
const int FIRST_GAME_LABEL = 12;
const int LAST_GAME_LABEL = 48;

// An object's mask and position, the two facts itemsStageFacts copies into the fake facts for each
// id.
struct Placed
{
    int mask;
    Vector3d position;
};

// Where the survivors, the Spectrum and the stage's objects stand.
const std::map<int, Vector3d>& characters()
{
    // Built once on first call and then shared: survivors 0, 1 and 2 stand at x = 0, 10 and 20,
    // and the Spectrum at x = 30, all on z = 0.
    static const std::map<int, Vector3d> places = {
        {0, Vector3d(0, 0, 0)}, {1, Vector3d(10, 0, 0)}, {2, Vector3d(20, 0, 0)}, {SPECTRUM, Vector3d(30, 0, 0)}};
    return places;
}

const std::map<int, Placed>& objects()
{
    // Each object sits one unit along z from the character it belongs beside, except 101, which is
    // 8.5 units from survivor 1 at (10,0,0). Id 102, the default takenKey in Targets, is left out,
    // so the taken-key forgery names an object this stage does not have.
    static const std::map<int, Placed> placed = {
        {100, {KEY_MASK, Vector3d(10, 0, 1)}},   {101, {KEY_MASK, Vector3d(10, 0, 8.5f)}},
        {103, {KEY_MASK, Vector3d(20, 0, 1)}},   {200, {DOOR_MASK, Vector3d(0, 0, 1)}},
        {201, {DOOR_MASK, Vector3d(10, 0, 1)}},  {300, {TRAP_MASK, Vector3d(30, 0, 1)}}};
    return placed;
}

// A stage in play with the Spectrum of player 3 among survivors 0 to 2;
// survivor 3 fell beside survivor 1 and is not looted yet.
boost::shared_ptr<harness::FakeSessionFacts> itemsStageFacts()
{
    auto facts = boost::make_shared<harness::FakeSessionFacts>();
    facts->stage = true;
    facts->loads = 1;
    facts->game = true;
    for (const auto& object : objects())
    {
        facts->masks[object.first] = object.second.mask;
        facts->positions[object.first] = object.second.position;
    }
    // The body lies one unit from survivor 1, on the opposite side from that survivor's key and
    // door.
    facts->bodies[BODY] = Vector3d(10, 0, -1);
    facts->traps = {300};
    facts->itemTable = true;
    // Maps player id to the character in that row, so player 3's row holds the Spectrum.
    facts->rows = {{0, 0}, {1, 1}, {2, 2}, {3, SPECTRUM}};
    facts->monsterPlayer = 3;
    facts->listedMonster = SPECTRUM;
    facts->deadSurvivors = {3};
    facts->alive = {0, 1, 2};
    facts->monster = SPECTRUM;
    facts->monsterController = 2;
    facts->characters = characters();
    return facts;
}

// Counts the game messages that get past the rules to the game.
class ReachCounter : public tolvek_network::NetworkObserver
{
public:
    explicit ReachCounter(boost::shared_ptr<std::map<int, int>> reached)
        : NetworkObserver(true), reached(reached)
    {
    }
    // Counts by label alone, whoever sent the packet; the first packet of a label creates its
    // entry at zero before incrementing.
    void onPeerPacket(boost::shared_ptr<network::UdpPacket> packet, const tolvek_network::Sender&) override
    {
        const int label = packet->label();
        if (label >= FIRST_GAME_LABEL && label <= LAST_GAME_LABEL)
            ++(*reached)[label];
    }

private:
    // Shared with ItemsMode, so sayDigest reads the counts this observer writes, and the map lives
    // as long as either holder.
    boost::shared_ptr<std::map<int, int>> reached;
};

void say(const std::string& line)
{
    // The whole line is built first and written in one insertion, so output from other threads
    // cannot split it.
    std::cout << ("\n" + line + "\n") << std::flush;
}

// The grab point is where the target object stands according to targets.position. On the items
// stage that lookup uses objects().at, which throws for an id missing from the table.
boost::shared_ptr<tolvek::GrabObjectRequest> grab(tolvek::CharacterType grabber, int objectId, const Targets& targets)
{
    auto request = boost::make_shared<tolvek::GrabObjectRequest>();
    request->grabber = grabber;
    request->objectId = objectId;
    request->point = tolvek::Vector3dInfo(targets.position(objectId));
    return request;
}

} // namespace

ItemsMode::ItemsMode(boost::shared_ptr<tolvek_network::TolvekClient> client)
    : client(client), reached(boost::make_shared<std::map<int, int>>())
{
    // Positions come from the fixed table above, matching the facts installed on the next line.
    targets.position = [](int id) { return objects().at(id).position; };
    client->setSessionFacts(itemsStageFacts());
    client->addObserver(boost::make_shared<ReachCounter>(reached), tolvek::observer_place::ITEM_SYSTEM);
    say("items on");
}

// Leaves the client's current facts in place and only adds the counter, so the other stage's own
// rules judge the packets.
ItemsMode::ItemsMode(boost::shared_ptr<tolvek_network::TolvekClient> client, const Targets& targets)
    : client(client), reached(boost::make_shared<std::map<int, int>>()), targets(targets)
{
    client->addObserver(boost::make_shared<ReachCounter>(reached), tolvek::observer_place::ITEM_SYSTEM);
    say("items on stage");
}

// A "forge" only belongs here when a readable integer label follows it. For example, "forge 19
// far" matches, while "forge stage x 1" falls through to the program's other forge. A bare "drops"
// is also accepted, and run then reads label 0.
bool ItemsMode::handles(const std::string& command)
{
    std::istringstream words(command);
    std::string verb;
    int label = 0;
    words >> verb;
    return verb == "digest" || verb == "drops" || verb == "ask" || verb == "tell" ||
           (verb == "forge" && (words >> label));
}

// Expects a command that handles() accepted; any other verb does nothing and prints nothing.
void ItemsMode::run(const std::string& command)
{
    std::istringstream words(command);
    std::string verb;
    words >> verb;
    if (verb == "digest")
        sayDigest();
    else if (verb == "drops")
    {
        int label = 0;
        words >> label;
        sayDrops(label);
    }
    else if (verb == "forge")
        forge(words);
    else if (verb == "ask")
        ask(words);
    else if (verb == "tell")
        tell(words);
}

void ItemsMode::ask(std::istringstream& words)
{
    int label = 0;
    words >> label;
    using namespace tolvek;
    // Sends as the character whose number equals this copy's player id, so player 1 asks as
    // survivor 1.
    const CharacterType self = static_cast<CharacterType>(client->localPlayerId());
    if (label == AddItemRequest::LABEL)
        client->sendToHost(boost::make_shared<AddItemRequest>(self, targets.nearKey), true);
    else if (label == GrabObjectRequest::LABEL)
        client->sendToHost(grab(self, targets.ownDoor, targets), true);
    else if (label == AddDeadItemsRequest::LABEL)
        client->sendToHost(boost::make_shared<AddDeadItemsRequest>(self, targets.body), true);
    // Printed even when the label matches none of the three cases and nothing was sent.
    say("asked " + std::to_string(label));
}

void ItemsMode::tell(std::istringstream& words)
{
    int label = 0, doer = 0;
    words >> label >> doer;
    using namespace tolvek;
    const CharacterType type = static_cast<CharacterType>(doer);
    if (label == AddItem::LABEL)
        client->sendToAll(boost::make_shared<AddItem>(type, targets.nearKey), true);
    else if (label == GrabObjectResponse::LABEL)
        client->sendToAll(boost::make_shared<GrabObjectResponse>(GRAB_GRANTED, targets.ownDoor, type), true);
    else if (label == AddDeadItems::LABEL)
        client->sendToAll(boost::make_shared<AddDeadItems>(type, targets.body), true);
    // As with ask, the line is printed even when an unknown label sent nothing.
    say("told " + std::to_string(label));
}

// The variant may be empty. For label 19, "far" picks farKey, "taken" picks takenKey, and any
// other word, or none, picks otherItem; only "other" switches the asker to survivor 2. So "forge
// 19 far" sends survivor 1 asking for key 101.
void ItemsMode::forge(std::istringstream& words)
{
    int label = 0;
    std::string variant;
    words >> label >> variant;
    using namespace tolvek;
    switch (label)
    {
    case KillCharacterRequest::LABEL:
        client->sendToHost(boost::make_shared<KillCharacterRequest>(SURVIVOR_2), true);
        break;
    case AddItemRequest::LABEL:
        // Beyond reach, already taken (no such object), or for another survivor.
        client->sendToHost(boost::make_shared<AddItemRequest>(variant == "other" ? SURVIVOR_2 : SURVIVOR_1,
                                                              variant == "far"     ? targets.farKey
                                                              : variant == "taken" ? targets.takenKey
                                                                                   : targets.otherItem),
                           true);
        break;
    // "holder" grabs the key-holder's door as survivor 0. Otherwise the request is for survivor
    // 1's own door, made as survivor 3 when the variant is "dead" and as survivor 1 in every other
    // case.
    case GrabObjectRequest::LABEL:
        // As the key-holder, as the dead survivor, or as itself, keyless.
        client->sendToHost(variant == "holder"
                               ? grab(SURVIVOR_0, targets.holderDoor, targets)
                               : grab(variant == "dead" ? SURVIVOR_3 : SURVIVOR_1, targets.ownDoor, targets),
                           true);
        break;
    case ArmScareTrapRequest::LABEL:
        client->sendToHost(boost::make_shared<ArmScareTrapRequest>(targets.trap), true);
        break;
    case TriggerScareTrap::LABEL:
        client->sendToHost(boost::make_shared<TriggerScareTrap>(targets.trap), true);
        break;
    case ResetScareTrapRequest::LABEL:
        client->sendToHost(boost::make_shared<ResetScareTrapRequest>(0.5f, true, 180.0f), true);
        break;
    case EndGame::LABEL:
        client->sendToHost(boost::make_shared<EndGame>(MONSTER_WON), true);
        break;
    case AddItem::LABEL:
        client->sendToHost(boost::make_shared<AddItem>(SURVIVOR_1, targets.nearKey), true);
        break;
    case GrabObjectResponse::LABEL:
        client->sendToHost(boost::make_shared<GrabObjectResponse>(GRAB_GRANTED, targets.ownDoor, SURVIVOR_1), true);
        break;
    case ArmScareTrap::LABEL:
        client->sendToHost(boost::make_shared<ArmScareTrap>(targets.trap), true);
        break;
    case KillCharacter::LABEL:
    {
        auto death = boost::make_shared<KillCharacter>(SURVIVOR_2, 0);
        int port = 0;
        // With "to" and a readable port, the death goes straight to that loopback UDP port.
        // Without a port it goes to the host, as it does for any other variant.
        if (variant == "to" && (words >> port))
            client->send(death, boost::make_shared<network::AsioUdpAddress>(LOOPBACK, port), true);
        else
            client->sendToHost(death, true);
        break;
    }
    default:
        say("forge unknown " + std::to_string(label));
        // Returns before the "forged" line, so the script sees "forge unknown <label>" instead.
        return;
    }
    say("forged " + std::to_string(label) + (variant.empty() ? "" : " " + variant));
}

// std::map walks its labels in ascending order, giving lines like "digest 19x1 20x2". With nothing
// counted yet the line is just "digest".
void ItemsMode::sayDigest() const
{
    std::string line = "digest";
    for (const auto& entry : *reached)
        line += " " + std::to_string(entry.first) + "x" + std::to_string(entry.second);
    say(line);
}

// Adds up the authority's drop counts for this label over the nine listed reasons, so one number
// covers every drop made before the game.
void ItemsMode::sayDrops(int label) const
{
    const tolvek_network::Authority& authority = client->getAuthority();
    int count = 0;
    for (DropReason reason : {DropReason::UNKNOWN_LABEL, DropReason::WRONG_SENDER, DropReason::NOT_ADMITTED,
                              DropReason::OUTSIDE_SESSION, DropReason::STAGE, DropReason::BAD_VALUES,
                              DropReason::NOT_OWNER, DropReason::REPEAT, DropReason::RATE})
        count += authority.dropCount(label, reason);
    say("drops " + std::to_string(label) + " " + std::to_string(count));
}

} // namespace items_mode
