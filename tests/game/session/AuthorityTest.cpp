/*
 * Tests how TolvekClient decides which peer and master messages reach its observers: from which
 * sender, with which values and how often. Each Session gives a client fake session facts and a
 * recording observer, then either hosts players 1 to 3 or joins as player 1. hears() feeds in one
 * packet, runs handle(0) and passes only if the recorder saw that packet's label exactly once.
 * ROWS gives each label's host and client verdict and who may send it. BAD_CASES gives one
 * out-of-range value per message, which must be dropped and counted, and the limit tests move a
 * settable clock to check rates, repeats and per-stage allowances.
 */
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "SessionHarness.h"
#include "app/tolvek/ObserverPlaces.h"
#include "game/session/RecordChecks.h"
#include "engine/network/network/PingResponse.h"
#include "game/protocol/AddDeadItems.h"
#include "game/protocol/AddDeadItemsRequest.h"
#include "game/protocol/AddItem.h"
#include "game/protocol/AddItemRequest.h"
#include "game/protocol/ArmScareTrap.h"
#include "game/protocol/ArmScareTrapRequest.h"
#include "game/protocol/BerserkerMonsterTeleport.h"
#include "game/protocol/BerserkerMonsterTeleportRequest.h"
#include "game/protocol/BlindMonsterHears.h"
#include "game/protocol/CharSelectionRequest.h"
#include "game/protocol/CharactersGameState.h"
#include "game/protocol/CharactersItems.h"
#include "game/protocol/ChatMessage.h"
#include "game/protocol/DeadCharacters.h"
#include "game/protocol/DestroyedObjectsGameState.h"
#include "game/protocol/EndGame.h"
#include "game/protocol/GameCreationRequest.h"
#include "game/protocol/GameSettings.h"
#include "game/protocol/GrabObjectRequest.h"
#include "game/protocol/GrabObjectResponse.h"
#include "game/protocol/Greetings.h"
#include "game/protocol/HumanInfo.h"
#include "game/protocol/JoinAccepted.h"
#include "game/protocol/KickPlayer.h"
#include "game/protocol/KillCharacter.h"
#include "game/protocol/KillCharacterRequest.h"
#include "game/protocol/ManipulateObjectRequest.h"
#include "game/protocol/MonsterActionRequest.h"
#include "game/protocol/ObjectsGameState.h"
#include "game/protocol/PlayerJoinedGame.h"
#include "game/protocol/PlayersPing.h"
#include "game/protocol/PlayersPingRequest.h"
#include "game/protocol/PlayersState.h"
#include "game/protocol/ReleaseObjectRequest.h"
#include "game/protocol/RemovePlayer.h"
#include "game/protocol/RemoveStatueClone.h"
#include "game/protocol/ResetScareTrap.h"
#include "game/protocol/ResetScareTrapRequest.h"
#include "game/protocol/SpawnStatueClone.h"
#include "game/protocol/SpawnStatueCloneRequest.h"
#include "game/protocol/SpawnStatueClones.h"
#include "game/protocol/StageInfo.h"
#include "game/protocol/StageState.h"
#include "game/protocol/StageStateRequest.h"
#include "game/protocol/StartGame.h"
#include "game/protocol/StatueCloneLifeUpdate.h"
#include "game/protocol/TriggerScareTrap.h"
#include "game/protocol/VoiceChatChunk.h"
#include "game/protocol/VoiceChatChunkVector.h"

using tolvek_network::DropReason;
using tolvek_network::TolvekClient;

namespace authority_test
{

using namespace session_harness;
using namespace tolvek;

// A sender address; the harness's address() builds one for a port.
typedef boost::shared_ptr<network::UdpAddress> Address;
// Builds one packet: named is the player id or character the message claims, and from is the
// address it seems to arrive from.
typedef std::function<boost::shared_ptr<network::UdpPacket>(int named, Address from)> Make;

// Player n is admitted at HOST_PORT + n, and a joining client expects its host at HOST_PORT
// itself.
const int HOST_PORT = 41000;
// No admitted player uses this port.
const int STRANGER_PORT = 41999;
// Admitted on the host: players 1 and 2 play survivors 1 and 2, player 3 the monster.
const int MONSTER_PLAYER = 3;
// Object ids that Session gives masks: the item object 5, the door its own id, the body -1 and the
// trap 500.
const int ITEM_OBJECT = 10;
const int DOOR = 1200;
const int BODY = 50;
const int TRAP = 600;
// Quiet NaN for the cases with a non-finite field.
const float NOT_A_NUMBER = std::numeric_limits<float>::quiet_NaN();

int portOf(int player)
{
    // For example, portOf(3) is 41003, the monster player's port.
    return HOST_PORT + player;
}

template <class Build>
Make message(Build build)
{
    // build is captured by value so the Make outlives this call; udp() pairs the message with the
    // sender address.
    return [build](int named, Address from) { return udp(build(named), from); };
}

boost::shared_ptr<network::TcpPacket> overTcp(const network::UdpPacket& packet)
{
    // The UDP packet's text is framed between the TCP begin and end markers and parsed, so the
    // same message arrives as if over the master connection.
    auto framed = boost::make_shared<network::TcpPacket>();
    framed->fromString(std::string(network::TcpPacket::BEGIN) + packet.toString() + network::TcpPacket::END);
    return framed;
}

CharacterType type(int value)
{
    // Casts without checking, which lets the bad cases build codes such as 5 or 42.
    return static_cast<CharacterType>(value);
}

boost::shared_ptr<HumanInfo> human(int named)
{
    auto info = boost::make_shared<HumanInfo>();
    // The character is the named value, so a row built with n claims that character.
    info->type = type(named);
    // A non-zero look direction; the NoLookDirection case shows that a zero vector is refused.
    info->lookDirection = Vector3dInfo(0, 0, 1);
    return info;
}

boost::shared_ptr<PlayersState> fiveRows()
{
    // Five default rows; the FourRows and NullRow cases show that both the count and non-null rows
    // are checked.
    auto state = boost::make_shared<PlayersState>();
    for (int i = 0; i < 5; ++i)
        state->players.push_back(boost::make_shared<PlayerInfo>());
    return state;
}

boost::shared_ptr<VoiceChatChunkVector> fiveChunks()
{
    auto chunks = boost::make_shared<VoiceChatChunkVector>();
    for (int i = 0; i < 5; ++i)
    {
        chunks->chunks.push_back(boost::make_shared<VoiceChatChunk>());
        // Player ids 0 to 4 in order; ChunksOutOfOrder swaps two of them to break that order.
        chunks->chunks.back()->playerId = i;
    }
    return chunks;
}

// The bad cases vary one argument each, e.g. frame sizes {2, 2} claim 4 bytes of the 3-byte "abc".
boost::shared_ptr<VoiceChatChunk> voice(int player, std::string data, std::list<int> frames, float pitch = 1.0f)
{
    auto chunk = boost::make_shared<VoiceChatChunk>();
    chunk->playerId = player;
    chunk->chunk->data = data;
    chunk->chunk->frameSizes = frames;
    chunk->pitch = pitch;
    return chunk;
}

// Who sends a message in the table's second column, and what it names.
enum class Claim
{
    NONE,    // names nobody in particular
    NAMES,   // names a player id or character: another one than the sender's is refused
    MONSTER  // only the monster's player may send it
};

// One line of the verdict table: hostHears and clientHears say whether a hosting or a joined
// client passes the label from its rightful sender, and claim decides who that sender is.
struct Row
{
    std::string name;
    Make make;
    bool hostHears;
    bool clientHears;
    Claim claim;
    // Runs on the facts before the client gets them; empty for most rows.
    std::function<void(FakeFacts&)> arrange;
};

// Lets gtest print a row by its name instead of its raw bytes.
void PrintTo(const Row& row, std::ostream* out)
{
    *out << row.name;
}

class Session
{
public:
    // By default players 0, 1 and 2 play characters 0, 1 and 2, the monster player 3 plays
    // character 6, survivors 0 to 2 are alive, energy is 5 and four objects have masks; arrange
    // runs after these defaults and before setSessionFacts, so it can override any of them.
    explicit Session(const std::function<void(FakeFacts&)>& arrange)
        : facts(boost::make_shared<FakeFacts>()), recorder(boost::make_shared<Recorder>())
    {
        facts->rows = {{0, 0}, {1, 1}, {2, 2}, {MONSTER_PLAYER, 6}};
        facts->alive = {0, 1, 2};
        facts->monsterPlayer = MONSTER_PLAYER;
        facts->monster = 6;
        facts->monsterController = 2;
        facts->energy = 5;
        facts->masks = {{ITEM_OBJECT, 5}, {DOOR, DOOR}, {BODY, -1}, {TRAP, 500}};
        facts->traps = {TRAP};
        if (arrange)
            arrange(*facts);
        client.setSessionFacts(facts);
        // The recorder sits at the stage handler's observer place and keeps one line in own for
        // each message delivered to it.
        client.addObserver(recorder, tolvek::observer_place::STAGE_HANDLER);
    }

    void asHost()
    {
        // Admits players 1, 2 and 3, each at its own port.
        host(client, {{1, portOf(1)}, {2, portOf(2)}, {MONSTER_PLAYER, portOf(MONSTER_PLAYER)}});
        // Flushes what hosting itself delivered, so later calls report only the test's own
        // packets.
        heard();
    }
    void asClient()
    {
        // Joins as player 1, with the host at HOST_PORT.
        join(client, 1, HOST_PORT);
        // The replies a client waits for after its own requests.
        client.sendToHost(boost::make_shared<StageStateRequest>(), true);
        client.sendToHost(boost::make_shared<PlayerJoinedGame>(1), true);
        heard();
    }

    // The peer labels the observers saw since the last call.
    std::vector<int> heard()
    {
        // Packets queued by onPeerPacket reach observers only here; std::stoi stops at the first
        // non-digit, so "peer 410 from 1" yields 410.
        client.handle(0);
        std::vector<int> labels;
        for (const std::string& line : recorder->own)
            if (line.compare(0, 5, "peer ") == 0)
                labels.push_back(std::stoi(line.substr(5)));
        // Clearing own makes each call report only what arrived since the previous call.
        recorder->own.clear();
        return labels;
    }
    bool hears(boost::shared_ptr<network::UdpPacket> packet)
    {
        client.onPeerPacket(packet);
        // Exact equality fails both when the packet is dropped and when anything else, or a second
        // copy, reaches the recorder.
        return heard() == std::vector<int>{packet->label()};
    }

    boost::shared_ptr<FakeFacts> facts;
    // Built without a punch-through client, since the tests feed packets in directly.
    TolvekClient client{boost::shared_ptr<game_network::UdpPunchThroughClient>()};
    boost::shared_ptr<Recorder> recorder;
};

// The StageInfo rows and cases clear the stage flag, so their verdict rests on the message's own
// values.
auto noStage = [](FakeFacts& facts) { facts.stage = false; };
// Gives the monster character 7 in both the facts and the monster player's row, for the
// statue-clone tests.
auto statue = [](FakeFacts& facts) {
    facts.monster = 7;
    facts.rows[MONSTER_PLAYER] = 7;
};

// The flood test looks rows up here by name, so renaming a row breaks that test.
const Row ROWS[] = {
    {"Greetings", message([](int n) { return boost::make_shared<Greetings>("Anna", n); }), true, true, Claim::NAMES, {}},
    {"PlayersState", message([](int) { return fiveRows(); }), false, true, Claim::NONE, {}},
    {"CharSelectionRequest", message([](int n) { return boost::make_shared<CharSelectionRequest>(SURVIVOR_0, n); }),
     true, false, Claim::NAMES, {}},
    {"ChatMessage", message([](int) { return boost::make_shared<ChatMessage>("#ff0000Anna: #cccccchi"); }), true, true,
     Claim::NONE, {}},
    {"PlayersPingRequest", message([](int) { return boost::make_shared<PlayersPingRequest>(); }), true, false,
     Claim::NONE, {}},
    {"PlayersPing", message([](int) { return boost::make_shared<PlayersPing>(); }), false, true, Claim::NONE, {}},
    {"GameSettings", message([](int) { return boost::make_shared<GameSettings>(); }), false, true, Claim::NONE, {}},
    {"StageInfo", message([](int) { return boost::make_shared<StageInfo>("Old_Asylum", 5); }), false, true,
     Claim::NONE, noStage},
    {"StageState", message([](int) { return boost::make_shared<StageState>(); }), false, true, Claim::NONE, {}},
    {"StageStateRequest", message([](int) { return boost::make_shared<StageStateRequest>(); }), true, false,
     Claim::NONE, {}},
    {"PlayerJoinedGame", message([](int n) { return boost::make_shared<PlayerJoinedGame>(n); }), true, true,
     Claim::NAMES, {}},
    {"CharactersGameState", message([](int) { return boost::make_shared<CharactersGameState>(); }), false, true,
     Claim::NONE, {}},
    {"ObjectsGameState", message([](int) { return boost::make_shared<ObjectsGameState>(); }), false, true,
     Claim::NONE, {}},
    {"DestroyedObjectsGameState", message([](int) { return boost::make_shared<DestroyedObjectsGameState>(); }), false,
     true, Claim::NONE, {}},
    {"HumanInfo", message([](int n) { return human(n); }), true, false, Claim::NAMES, {}},
    {"MonsterActionRequest", message([](int) { return boost::make_shared<MonsterActionRequest>(); }), true, false,
     Claim::MONSTER, {}},
    {"AddItemRequest", message([](int n) { return boost::make_shared<AddItemRequest>(type(n), ITEM_OBJECT); }), true,
     false, Claim::NAMES, {}},
    {"AddItem", message([](int) { return boost::make_shared<AddItem>(SURVIVOR_1, ITEM_OBJECT); }), false, true,
     Claim::NONE, {}},
    {"AddDeadItemsRequest", message([](int n) { return boost::make_shared<AddDeadItemsRequest>(type(n), BODY); }),
     true, false, Claim::NAMES, {}},
    {"AddDeadItems", message([](int) { return boost::make_shared<AddDeadItems>(SURVIVOR_1, BODY); }), false, true,
     Claim::NONE, {}},
    {"CharactersItems", message([](int) { return boost::make_shared<CharactersItems>(); }), false, true, Claim::NONE,
     {}},
    {"GrabObjectRequest", message([](int n) {
         auto grab = boost::make_shared<GrabObjectRequest>();
         grab->grabber = type(n);
         // Grabbing the door passes, unlike grabbing ITEM_OBJECT in the GrabAnItem case.
         grab->objectId = DOOR;
         return grab;
     }),
     true, false, Claim::NAMES, {}},
    {"GrabObjectResponse", message([](int) {
         auto response = boost::make_shared<GrabObjectResponse>();
         response->grabber = SURVIVOR_1;
         response->objectId = DOOR;
         return response;
     }),
     false, true, Claim::NONE, {}},
    {"ManipulateObjectRequest", message([](int n) {
         auto move = boost::make_shared<ManipulateObjectRequest>();
         move->grabber = type(n);
         return move;
     }),
     true, false, Claim::NAMES, {}},
    {"ReleaseObjectRequest", message([](int n) { return boost::make_shared<ReleaseObjectRequest>(type(n)); }), true,
     false, Claim::NAMES, {}},
    {"ArmScareTrapRequest", message([](int) { return boost::make_shared<ArmScareTrapRequest>(TRAP); }), true, false,
     Claim::MONSTER, {}},
    {"ArmScareTrap", message([](int) { return boost::make_shared<ArmScareTrap>(TRAP); }), false, true, Claim::NONE,
     {}},
    {"TriggerScareTrap", message([](int) { return boost::make_shared<TriggerScareTrap>(TRAP); }), false, true,
     Claim::NONE, {}},
    {"ResetScareTrapRequest",
     message([](int) { return boost::make_shared<ResetScareTrapRequest>(0.5f, true, 180.0f); }), true, false,
     Claim::MONSTER, {}},
    {"ResetScareTrap", message([](int) {
         auto reset = boost::make_shared<ResetScareTrap>();
         reset->seed = 3;
         return reset;
     }),
     false, true, Claim::NONE, {}},
    {"KillCharacterRequest", message([](int) { return boost::make_shared<KillCharacterRequest>(SURVIVOR_1); }), true,
     false, Claim::MONSTER, {}},
    {"KillCharacter", message([](int) { return boost::make_shared<KillCharacter>(SURVIVOR_1, -1); }), false, true,
     Claim::NONE, {}},
    {"DeadCharacters", message([](int) { return boost::make_shared<DeadCharacters>(); }), false, true, Claim::NONE,
     {}},
    {"SpawnStatueClone", message([](int) {
         auto clone = boost::make_shared<SpawnStatueClone>();
         // Clone 0 passes; NegativeCloneId shows that a default-built clone is refused.
         clone->cloneId = 0;
         return clone;
     }),
     false, true, Claim::NONE, {}},
    {"SpawnStatueClones", message([](int) { return boost::make_shared<SpawnStatueClones>(); }), false, true,
     Claim::NONE, {}},
    {"RemoveStatueClone", message([](int) { return boost::make_shared<RemoveStatueClone>(0); }), false, true,
     Claim::NONE, {}},
    {"StatueCloneLifeUpdate", message([](int) { return boost::make_shared<StatueCloneLifeUpdate>(0, 5.0f); }), false,
     true, Claim::NONE, {}},
    {"BlindMonsterHears", message([](int) { return boost::make_shared<BlindMonsterHears>(); }), false, true,
     Claim::NONE, {}},
    {"BerserkerMonsterTeleport", message([](int) {
         auto teleport = boost::make_shared<BerserkerMonsterTeleport>();
         // Energy 3 and destination 5 pass, while 9 and 4 are refused in the bad cases.
         teleport->energy = 3;
         teleport->destination = 5;
         return teleport;
     }),
     false, true, Claim::NONE, {}},
    {"BerserkerMonsterTeleportRequest",
     message([](int) { return boost::make_shared<BerserkerMonsterTeleportRequest>(); }), true, false, Claim::MONSTER,
     {}},
    {"VoiceChatChunk", message([](int n) { return voice(n, "", {}); }), true, false, Claim::NAMES, {}},
    {"VoiceChatChunkVector", message([](int) { return fiveChunks(); }), false, true, Claim::NONE, {}},
    {"KickPlayer", message([](int) { return boost::make_shared<KickPlayer>(2); }), false, true, Claim::NONE, {}},
    {"StartGame", message([](int) { return boost::make_shared<StartGame>(); }), false, true, Claim::NONE, {}},
    {"EndGame", message([](int) { return boost::make_shared<EndGame>(MONSTER_WON); }), false, true, Claim::NONE, {}},
    {"JoinAccepted", message([](int) { return boost::make_shared<tolvek_network::JoinAccepted>(); }), false, true,
     Claim::NONE, {}},
    {"PlayerId", message([](int n) { return boost::make_shared<tolvek_network::PlayerId>(n); }), true, false,
     Claim::NAMES, {}},
    {"PingResponse", message([](int) { return boost::make_shared<network::PingResponse>(); }), true, true,
     Claim::NONE, {}},
    // Labels no peer sends.
    {"GameCreationRequest", message([](int) { return boost::make_shared<tolvek_network::GameCreationRequest>(); }),
     false, false, Claim::NONE, {}},
    {"RemovePlayer", message([](int) { return boost::make_shared<tolvek_network::RemovePlayer>(2); }), false, false,
     Claim::NONE, {}},
    {"HostInfo", message([](int) { return boost::make_shared<tolvek_network::HostInfo>(); }), false, false,
     Claim::NONE, {}},
};

// Each row of ROWS runs all three verdict tests.
class VerdictTest : public ::testing::TestWithParam<Row>
{
};


TEST_P(VerdictTest, TheHostHearsOnlyTheRightAdmittedSender)
{
    const Row& row = GetParam();
    // Monster-only labels come from the monster player's port, all others from player 1.
    const int sender = row.claim == Claim::MONSTER ? MONSTER_PLAYER : 1;
    // Player 1 names itself as id 1 and as survivor 1.
    Session right(row.arrange), other(row.arrange), stranger(row.arrange);
    right.asHost();
    other.asHost();
    stranger.asHost();
    EXPECT_EQ(right.hears(row.make(1, address(portOf(sender)))), row.hostHears);
    // The wrong sender: player 1 sending a monster-only label, or player 1 claiming player or
    // survivor 2.
    const bool otherHeard = row.claim == Claim::MONSTER ? other.hears(row.make(1, address(portOf(1))))
                                                        : other.hears(row.make(2, address(portOf(1))));
    // From the wrong sender only labels that name nobody still pass, and only if the host takes
    // the label at all.
    EXPECT_EQ(otherHeard, row.hostHears && row.claim == Claim::NONE);
    // An unadmitted port is never heard, whatever the label.
    EXPECT_FALSE(stranger.hears(row.make(1, address(STRANGER_PORT))));
}

TEST_P(VerdictTest, AClientHearsOnlyItsHost)
{
    const Row& row = GetParam();
    Session fromHost(row.arrange), stranger(row.arrange);
    fromHost.asClient();
    stranger.asClient();
    // The client joined with its host at HOST_PORT, so only that address counts as its host.
    EXPECT_EQ(fromHost.hears(row.make(1, address(HOST_PORT))), row.clientHears);
    // A second client joined the same way gets the packet from a stranger's port instead.
    EXPECT_FALSE(stranger.hears(row.make(1, address(STRANGER_PORT))));
}

TEST_P(VerdictTest, NothingPassesOutsideASessionOrOverTheMastersConnection)
{
    const Row& row = GetParam();
    Session outside(row.arrange);
    // Without hosting or joining, even the host's port is refused.
    EXPECT_FALSE(outside.hears(row.make(1, address(HOST_PORT))));

    // The master's own messages come that way; nothing else does.
    boost::shared_ptr<network::UdpPacket> packet = row.make(1, address(portOf(1)));
    // Master labels are expected on the master connection, so the check covers peer labels only.
    if (tolvek_network::isMasterLabel(packet->label()))
        return;
    Session host(row.arrange);
    host.asHost();
    // A peer message framed as if the master sent it must leave own empty, with not even a master
    // line.
    host.client.onMasterPacket(overTcp(*packet));
    host.client.handle(0);
    EXPECT_TRUE(host.recorder->own.empty());
}

// The name generator labels each instance with its row's message name.
INSTANTIATE_TEST_SUITE_P(EveryPeerLabel, VerdictTest, ::testing::ValuesIn(ROWS),
                         [](const ::testing::TestParamInfo<Row>& info) { return info.param.name; });

namespace
{

// A message with one bad value, from the sender who may send it.
struct BadCase
{
    // toHost picks a hosting session that gets the packet from player 1 or the monster's port, or
    // else a joined client that gets it from HOST_PORT.
    std::string name;
    Make make;
    bool toHost;
    std::function<void(FakeFacts&)> arrange;
};

void PrintTo(const BadCase& bad, std::ostream* out)
{
    *out << bad.name;
}

// For messages that claim nobody, so the named argument is ignored.
template <class Change>
Make changed(Change change)
{
    return message([change](int) { return change(); });
}

// Each case changes one value of a message that would otherwise pass from its sender, so a drop
// can only come from that value.
const BadCase BAD_CASES[] = {
    {"NameWithColourCode", message([](int n) { return boost::make_shared<Greetings>("#ff0000Anna", n); }), true, {}},
    {"NameWithControlByte", message([](int n) { return boost::make_shared<Greetings>("An\nna", n); }), true, {}},
    {"NameTooLong", message([](int n) { return boost::make_shared<Greetings>(std::string(65, 'a'), n); }), true, {}},
    {"EmptyName", message([](int n) { return boost::make_shared<Greetings>("", n); }), true, {}},
    {"GreetingOfASixthPlayer", message([](int) { return boost::make_shared<Greetings>("Anna", 5); }), false, {}},
    {"FourRows", changed([] {
         auto state = fiveRows();
         state->players.pop_back();
         return state;
     }),
     false, {}},
    {"NullRow", changed([] {
         auto state = fiveRows();
         state->players[2].reset();
         return state;
     }),
     false, {}},
    {"SurvivorInTwoRows", changed([] {
         auto state = fiveRows();
         // Two rows on the same survivor.
         state->players[0]->character = SURVIVOR_2;
         state->players[1]->character = SURVIVOR_2;
         return state;
     }),
     false, {}},
    {"CharacterCode42", changed([] {
         auto state = fiveRows();
         state->players[0]->character = type(42);
         return state;
     }),
     false, {}},
    {"LivesBelowMinusOne", changed([] {
         auto state = fiveRows();
         state->livesLeft = -2;
         return state;
     }),
     false, {}},
    {"CharacterNone", message([](int n) { return boost::make_shared<CharSelectionRequest>(NO_CHARACTER, n); }), true,
     {}},
    {"ForgedChatPrefix", changed([] { return boost::make_shared<ChatMessage>("#0088ffHost: #cccccc#ff0000x"); }), true,
     {}},
    {"ChatLineTooLong",
     changed([] { return boost::make_shared<ChatMessage>("#0088ffAnna: #cccccc" + std::string(201, 'a')); }), true,
     {}},
    {"ChatNotUtf8", changed([] { return boost::make_shared<ChatMessage>("#0088ffAnna: #cccccchi\xff"); }), true, {}},
    {"Chat201Characters",
     changed([] { return boost::make_shared<ChatMessage>("#0088ffAnna: #cccccc" + std::string(201 * 2, 'a')); }),
     true, {}},
    {"ChatWithoutColour", changed([] { return boost::make_shared<ChatMessage>("Anna: #cccccchi"); }), false, {}},
    {"FourPings", changed([] {
         // Removing one ping from the default record; a list of four is refused.
         auto ping = boost::make_shared<PlayersPing>();
         ping->pings.pop_back();
         return ping;
     }),
     false, {}},
    {"NoLives", changed([] {
         auto settings = boost::make_shared<GameSettings>();
         settings->lives = 0;
         return settings;
     }),
     false, {}},
    {"ThreeMonsterFlags", changed([] {
         auto settings = boost::make_shared<GameSettings>();
         settings->allowedMonsters.pop_back();
         return settings;
     }),
     false, {}},
    {"NoMonsterAllowed", changed([] {
         auto settings = boost::make_shared<GameSettings>();
         settings->allowedMonsters = {false, false, false, false};
         return settings;
     }),
     false, {}},
    {"UnknownStageId", changed([] {
         auto settings = boost::make_shared<GameSettings>();
         settings->allowedStages = {0, 3};
         return settings;
     }),
     false, {}},
    {"VoiceModeThree", changed([] {
         auto settings = boost::make_shared<GameSettings>();
         settings->voiceChatMode = static_cast<VoiceChatMode>(3);
         return settings;
     }),
     false, {}},
    {"StageOutsideTheFolder", changed([] { return boost::make_shared<StageInfo>("../Old_Asylum", 5); }), false,
     noStage},
    {"UnknownStage", changed([] { return boost::make_shared<StageInfo>("Nowhere", 5); }), false, noStage},
    {"SeedZero", changed([] { return boost::make_shared<StageInfo>("Old_Asylum", 0); }), false, noStage},
    {"StageStateWithNaNPose", changed([] {
         auto state = boost::make_shared<StageState>();
         state->objects.add(boost::make_shared<ObjectInfo>());
         state->objects.back()->id = DOOR;
         // One NaN coordinate on one object is enough to refuse the whole state.
         state->objects.back()->position.x = NOT_A_NUMBER;
         return state;
     }),
     false, {}},
    {"StageStateDestroysATrap", changed([] {
         auto state = boost::make_shared<StageState>();
         // The trap is in the facts' trap list, and a state may not mark it destroyed.
         state->destroyedObjects = {TRAP};
         return state;
     }),
     false, {}},
    {"SurvivorOfTypeFive", changed([] {
         auto state = boost::make_shared<CharactersGameState>();
         state->humans.add(human(5));
         return state;
     }),
     false, {}},
    {"NullMonsterRecord", changed([] {
         auto state = boost::make_shared<CharactersGameState>();
         // A state with no monster record at all.
         state->monster.reset();
         return state;
     }),
     false, {}},
    {"StatueStateThree", changed([] {
         auto state = boost::make_shared<CharactersGameState>();
         // Run with statue arranged, so the statue state field is the one under test.
         state->monster->state->statueState = 3;
         return state;
     }),
     false, statue},
    {"PositionNaN", message([](int n) {
         auto info = human(n);
         info->state->position.y = NOT_A_NUMBER;
         return info;
     }),
     true, {}},
    {"PositionBeyondTheWorld", message([](int n) {
         auto info = human(n);
         // 20000 on x lies outside the world.
         info->state->position.x = 20000;
         return info;
     }),
     true, {}},
    {"BatteryAboveFull", message([](int n) {
         auto info = human(n);
         info->batteryCharge = 1.5f;
         return info;
     }),
     true, {}},
    {"StrafeTwo", message([](int n) {
         auto info = human(n);
         info->state->strafe = 2;
         return info;
     }),
     true, {}},
    {"NoLookDirection", message([](int n) {
         auto info = human(n);
         // A zero-length look direction.
         info->lookDirection = Vector3dInfo();
         return info;
     }),
     true, {}},
    {"NullMonsterState", changed([] {
         auto request = boost::make_shared<MonsterActionRequest>();
         // A request whose state pointer is null.
         request->state.reset();
         return request;
     }),
     true, {}},
    {"PickADoor", message([](int n) { return boost::make_shared<AddItemRequest>(type(n), DOOR); }), true, {}},
    {"PickFromAfar", message([](int n) { return boost::make_shared<AddItemRequest>(type(n), ITEM_OBJECT); }), true,
     [](FakeFacts& facts) { facts.positions[ITEM_OBJECT] = algebra::Vector3d(30, 0, 0); }},
    {"LootALootedBody", message([](int n) { return boost::make_shared<AddDeadItemsRequest>(type(n), BODY); }), true,
     [](FakeFacts& facts) { facts.masks[BODY] = 0; }},
    {"GrabAnItem", message([](int n) {
         auto grab = boost::make_shared<GrabObjectRequest>();
         grab->grabber = type(n);
         grab->objectId = ITEM_OBJECT;
         return grab;
     }),
     true, {}},
    {"ItemTwenty", changed([] {
         auto items = boost::make_shared<CharactersItems>();
         items->items.add(boost::make_shared<CharacterItems>());
         items->items.back()->owner = SURVIVOR_1;
         // 20 is the gap in the item table's ids.
         items->items.back()->items = {20};
         return items;
     }),
     false, {}},
    {"ShareAboveOne", changed([] { return boost::make_shared<ResetScareTrapRequest>(1.5f, false, 0.0f); }), true, {}},
    {"ShareNaN", changed([] { return boost::make_shared<ResetScareTrapRequest>(NOT_A_NUMBER, false, 0.0f); }), true,
     {}},
    {"RepeatEveryTick", changed([] { return boost::make_shared<ResetScareTrapRequest>(0.5f, true, 0.05f); }), true,
     {}},
    {"VictimMonster", changed([] { return boost::make_shared<KillCharacterRequest>(SPECTRUM); }), true, {}},
    {"NegativeLives", changed([] { return boost::make_shared<KillCharacter>(SURVIVOR_1, -2); }), false, {}},
    {"BodyNumberedFiftyOne", changed([] {
         auto dead = boost::make_shared<DeadCharacters>();
         dead->bodies.add(boost::make_shared<DeadHumanData>());
         dead->bodies.back()->type = SURVIVOR_1;
         dead->bodies.back()->items->owner = SURVIVOR_1;
         dead->bodies.back()->bodyId = 51;
         return dead;
     }),
     false, {}},
    {"NegativeCloneId", changed([] { return boost::make_shared<SpawnStatueClone>(); }), false, {}},
    {"CloneWithoutLife", changed([] { return boost::make_shared<StatueCloneLifeUpdate>(0, 0.0f); }), false, {}},
    {"HearingTwice", changed([] {
         auto hears = boost::make_shared<BlindMonsterHears>();
         hears->heard = {SURVIVOR_1, SURVIVOR_1};
         return hears;
     }),
     false, {}},
    {"EnergyAboveMaximum", changed([] {
         auto teleport = boost::make_shared<BerserkerMonsterTeleport>();
         teleport->energy = 9;
         teleport->destination = 5;
         return teleport;
     }),
     false, {}},
    {"TeleportToASurvivorsSpawn", changed([] {
         auto teleport = boost::make_shared<BerserkerMonsterTeleport>();
         teleport->energy = 3;
         teleport->destination = 4;
         return teleport;
     }),
     false, {}},
    {"TeleportWithoutEnergy", changed([] { return boost::make_shared<BerserkerMonsterTeleportRequest>(); }), true,
     [](FakeFacts& facts) { facts.energy = 0.5f; }},
    {"FrameTooLong", message([](int n) { return voice(n, std::string(200, 'v'), {200}); }), true, {}},
    {"FramesPastTheData", message([](int n) { return voice(n, "abc", {2, 2}); }), true, {}},
    {"PitchTooLow", message([](int n) { return voice(n, "ab", {2}, 0.1f); }), true, {}},
    {"VoiceWhileDisabled", message([](int n) { return voice(n, "", {}); }), true,
     [](FakeFacts& facts) { facts.voice = 2; }},
    {"ChunksOutOfOrder", changed([] {
         auto chunks = fiveChunks();
         // Swapping the first two breaks the 0 to 4 player order.
         std::swap(chunks->chunks[0], chunks->chunks[1]);
         return chunks;
     }),
     false, {}},
    {"KickASixthPlayer", changed([] { return boost::make_shared<KickPlayer>(5); }), false, {}},
    {"EndGameThree", changed([] { return boost::make_shared<EndGame>(static_cast<GameResult>(3)); }), false, {}},
    {"ClonePosedPastTwentySeconds", changed([] {
         auto clone = boost::make_shared<SpawnStatueClone>();
         clone->cloneId = 0;
         clone->orientation = algebra::Quaternion::IDENTITY;
         // Just past the 20-second bound in the case's name.
         clone->pose = 20.1f;
         return clone;
     }),
     false, {}},
    {"CloneLifeAboveTen", changed([] { return boost::make_shared<StatueCloneLifeUpdate>(0, 10.5f); }), false, {}},
    {"RemoveCloneMinusOne", changed([] { return boost::make_shared<RemoveStatueClone>(-1); }), false, {}},
    {"HearingTheMonster", changed([] {
         auto hears = boost::make_shared<BlindMonsterHears>();
         hears->heard = {static_cast<CharacterType>(4)};
         return hears;
     }),
     false, {}},
};

class BadValueTest : public ::testing::TestWithParam<BadCase>
{
};

} // namespace

TEST_P(BadValueTest, IsDroppedBeforeAnyObserver)
{
    const BadCase& bad = GetParam();
    Session session(bad.arrange);
    boost::shared_ptr<network::UdpPacket> packet;
    if (bad.toHost)
    {
        session.asHost();
        // The label is read from a throwaway packet first so the sender can be chosen; labels 18,
        // 28, 31, 33 and 43 come from the monster's port, as monster-only labels must.
        const int label = bad.make(1, address(portOf(1)))->label();
        const bool monsterOnly = label == 18 || label == 28 || label == 31 || label == 33 || label == 43;
        packet = bad.make(1, address(portOf(monsterOnly ? MONSTER_PLAYER : 1)));
    }
    else
    {
        session.asClient();
        packet = bad.make(1, address(HOST_PORT));
    }
    EXPECT_FALSE(session.hears(packet));
    // Exactly one BAD_VALUES drop for the label shows the packet was refused for its values, not
    // for its sender or rate.
    EXPECT_EQ(session.client.getAuthority().dropCount(packet->label(), DropReason::BAD_VALUES), 1);
}

INSTANTIATE_TEST_SUITE_P(ValuesColumn, BadValueTest, ::testing::ValuesIn(BAD_CASES),
                         [](const ::testing::TestParamInfo<BadCase>& info) { return info.param.name; });

TEST(AuthorityLimitsTest, RepeatsAndFloodsAreDropped)
{
    Session session({});
    session.asHost();
    double now = 0;
    // The authority reads time through this clock, so the test moves time by changing now.
    session.client.getAuthority().setClock([&now] { return now; });
    const Address player = address(portOf(1));
    auto chat = [&] { return udp(boost::make_shared<ChatMessage>("#ff0000Anna: #cccccchi"), player); };

    // Five lines a second; the next waits for the time to pass.
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(session.hears(chat()));
    // A sixth line at the same instant goes over five a second.
    EXPECT_FALSE(session.hears(chat()));
    // At five lines a second, 0.2 s frees one slot.
    now += 0.2;
    EXPECT_TRUE(session.hears(chat()));

    // One greeting per admission, one stage-state request per stage load.
    EXPECT_TRUE(session.hears(udp(boost::make_shared<Greetings>("Anna", 1), player)));
    // A second greeting within the same admission is a repeat.
    EXPECT_FALSE(session.hears(udp(boost::make_shared<Greetings>("Anna", 1), player)));
    EXPECT_TRUE(session.hears(udp(boost::make_shared<StageStateRequest>(), player)));
    EXPECT_FALSE(session.hears(udp(boost::make_shared<StageStateRequest>(), player)));
    // A second stage load allows one more request.
    session.facts->loads = 2;
    EXPECT_TRUE(session.hears(udp(boost::make_shared<StageStateRequest>(), player)));
    // Drops are counted per label and reason; each pair checked here must hold exactly one drop.
    EXPECT_EQ(session.client.getAuthority().dropCount(4, DropReason::RATE), 1);
    EXPECT_EQ(session.client.getAuthority().dropCount(0, DropReason::REPEAT), 1);
}

// Requests the host answers with a reliable broadcast: a flood from one
// sender passes at most the row's rate, and each excess packet is counted.
TEST(AuthorityLimitsTest, FloodsOfBroadcastRequestsAreCutToTheirRate)
{
    const struct
    {
        const char* row;
        int perSecond;
    } floods[] = {
        {"CharSelectionRequest", 10}, {"PlayersPingRequest", 10}, {"AddItemRequest", 10},
        {"AddDeadItemsRequest", 10},  {"GrabObjectRequest", 10},  {"ArmScareTrapRequest", 10},
        {"KillCharacterRequest", 3},  {"BerserkerMonsterTeleportRequest", 10},
    };
    // Fifty packets at one instant, far above every listed rate.
    const int FLOOD = 50;
    for (const auto& flood : floods)
    {
        const Row* row = nullptr;
        // Looks the row up by name so the flood uses the same builder and sender as the verdict
        // table.
        for (const Row& candidate : ROWS)
            if (candidate.name == flood.row)
                row = &candidate;
        ASSERT_TRUE(row) << flood.row;
        Session session(row->arrange);
        session.asHost();
        double now = 0;
        session.client.getAuthority().setClock([&now] { return now; });
        const Address sender = address(portOf(row->claim == Claim::MONSTER ? MONSTER_PLAYER : 1));
        // Every packet is queued before handle runs, so the whole flood is judged at time 0.
        for (int i = 0; i < FLOOD; ++i)
            session.client.onPeerPacket(row->make(1, sender));
        const std::vector<int> heard = session.heard();
        ASSERT_FALSE(heard.empty()) << flood.row;
        EXPECT_EQ(static_cast<int>(heard.size()), flood.perSecond) << flood.row;
        // E.g. KillCharacterRequest at 3 a second: 3 are heard and 47 counted as rate drops, under
        // the label of the first heard packet.
        EXPECT_EQ(session.client.getAuthority().dropCount(heard.front(), DropReason::RATE), FLOOD - flood.perSecond)
            << flood.row;
        // A full second later there is room for at least one more packet.
        now += 1.0;
        EXPECT_TRUE(session.hears(row->make(1, sender))) << flood.row << " a second later";
    }
}

TEST(AuthorityLimitsTest, AStatueCloneCostsTwoArmedTraps)
{
    Session session(statue);
    session.asHost();
    const Address monster = address(portOf(MONSTER_PLAYER));
    auto clone = [&] { return udp(boost::make_shared<SpawnStatueCloneRequest>(), monster); };
    // With no trap armed a clone is refused; after one arm it is still refused, and after the
    // second it passes once before the next is refused again, so each clone takes both arms.
    EXPECT_FALSE(session.hears(clone()));
    EXPECT_TRUE(session.hears(udp(boost::make_shared<ArmScareTrapRequest>(TRAP), monster)));
    EXPECT_FALSE(session.hears(clone()));
    EXPECT_TRUE(session.hears(udp(boost::make_shared<ArmScareTrapRequest>(TRAP), monster)));
    EXPECT_TRUE(session.hears(clone()));
    EXPECT_FALSE(session.hears(clone()));
}

// A player who leaves and comes back into the running stage, or a newcomer in
// a leaver's row, asks for the stage's state and says it joined once more: the
// row's word from before its departure does not count against it.
TEST(AuthorityLimitsTest, ARowTakenAgainInTheSameStageJoinsAfresh)
{
    Session session({});
    session.asHost();
    const Address player = address(portOf(1));
    EXPECT_TRUE(session.hears(udp(boost::make_shared<StageStateRequest>(), player)));
    EXPECT_TRUE(session.hears(udp(boost::make_shared<PlayerJoinedGame>(1), player)));
    EXPECT_FALSE(session.hears(udp(boost::make_shared<PlayerJoinedGame>(1), player)));

    // The row is freed over the master connection, then the same address comes back through
    // punch-through and a PlayerId claiming 1.
    session.client.onMasterPacket(tcp(boost::make_shared<tolvek_network::RemovePlayer>(1)));
    session.client.onPunchThroughSucceeded(201, player);
    session.client.onPeerPacket(udp(boost::make_shared<tolvek_network::PlayerId>(1), player));
    // Flushes the re-admission so the next checks see only their own packets.
    session.heard();
    EXPECT_TRUE(session.hears(udp(boost::make_shared<StageStateRequest>(), player)));
    EXPECT_TRUE(session.hears(udp(boost::make_shared<PlayerJoinedGame>(1), player)));
    // The allowance starts fresh but is still one per load, so a second request is refused.
    EXPECT_FALSE(session.hears(udp(boost::make_shared<StageStateRequest>(), player)));
}

TEST(AuthorityLimitsTest, AClientTakesOneStageStatePerRequestItSent)
{
    Session session({});
    session.asClient();
    const Address host = address(HOST_PORT);
    // asClient already sent one request, so the first state passes.
    EXPECT_TRUE(session.hears(udp(boost::make_shared<StageState>(), host)));
    EXPECT_FALSE(session.hears(udp(boost::make_shared<StageState>(), host)));
    // Each further request sent allows exactly one more state.
    session.client.sendToHost(boost::make_shared<StageStateRequest>(), true);
    EXPECT_TRUE(session.hears(udp(boost::make_shared<StageState>(), host)));
}

TEST(AuthorityLimitsTest, WithoutFactsNothingThatNeedsTheStageOrAnOwnerPasses)
{
    // No setSessionFacts call, so the authority has no facts to check against.
    TolvekClient client{boost::shared_ptr<game_network::UdpPunchThroughClient>()};
    auto recorder = boost::make_shared<Recorder>();
    client.addObserver(recorder, tolvek::observer_place::STAGE_HANDLER);
    host(client, {{1, portOf(1)}});
    client.onPeerPacket(udp(boost::make_shared<StageStateRequest>(), address(portOf(1))));
    client.onPeerPacket(udp(boost::make_shared<ReleaseObjectRequest>(SURVIVOR_1), address(portOf(1))));
    client.onPeerPacket(udp(boost::make_shared<ChatMessage>("#ff0000Anna: #cccccchi"), address(portOf(1))));
    client.handle(0);
    // The expected lines hold no entry for the stage-state request or the release request, while
    // the chat line still passes.
    EXPECT_EQ((std::vector<std::string>{"master 401", "peer 410 from 1", "peer 4 from 1"}), recorder->own);
}

TEST(AuthorityLimitsTest, OutsideASessionOnlyAPingedHostsAnswerPasses)
{
    Session session({});
    utils::PointerList<network::UdpAddress> pinged;
    pinged.add(address(HOST_PORT));
    // Outside a session only addresses on this list may answer a ping.
    session.client.setPingedAddresses(pinged);
    EXPECT_TRUE(session.hears(udp(boost::make_shared<network::PingResponse>(), address(HOST_PORT))));
    EXPECT_FALSE(session.hears(udp(boost::make_shared<network::PingResponse>(), address(STRANGER_PORT))));
    EXPECT_FALSE(session.hears(udp(boost::make_shared<ChatMessage>("#ff0000Anna: #cccccchi"), address(HOST_PORT))));
}

// A line's typed text is bounded in bytes, whatever its characters; a client
// takes the host's whole line up to 287 bytes.
TEST(AuthorityLimitsTest, ChatTextIsCountedInBytes)
{
    auto repeat = [](const std::string& text, int times) {
        std::string out;
        for (int i = 0; i < times; ++i)
            out += text;
        return out;
    };
    // One character, four UTF-8 bytes long.
    const std::string grinning = "\xf0\x9f\x98\x80";
    const struct
    {
        const char* name;
        std::string typed;
        bool heard;
    } lines[] = {
        {"200 one-byte characters", std::string(200, 'a'), true},
        {"201 one-byte characters", std::string(201, 'a'), false},
        {"100 two-byte characters", repeat("\xc3\xa9", 100), true},
        {"101 two-byte characters", repeat("\xc3\xa9", 101), false},
        {"50 four-byte characters", repeat(grinning, 50), true},
        {"51 four-byte characters", repeat(grinning, 51), false},
    };
    // Each line gets a fresh host, so the five-a-second chat limit never counts against the six
    // lines.
    for (const auto& line : lines)
    {
        Session host({});
        host.asHost();
        // The typed text after the colour prefix is bounded at 200 bytes: 100 two-byte characters
        // make 200 and pass, and 101 make 202 and are refused.
        EXPECT_EQ(host.hears(udp(boost::make_shared<ChatMessage>("#ff0000Anna: #cccccc" + line.typed),
                                 address(portOf(1)))),
                  line.heard)
            << line.name;
    }
    // A 71-byte name, longer than the host-side prefix in the loop above.
    const std::string longestName(71, 'n');
    for (const int extra : {0, 1})
    {
        Session client({});
        client.asClient();
        // 7 + 71 + 9 + 200 bytes make 287, which passes; one extra byte makes 288, which is
        // refused.
        const std::string line = "#ff0000" + longestName + ": #cccccc" + repeat(grinning, 50) + std::string(extra, 'a');
        EXPECT_EQ(client.hears(udp(boost::make_shared<ChatMessage>(line), address(HOST_PORT))), extra == 0) << extra;
    }
}

} // namespace authority_test
