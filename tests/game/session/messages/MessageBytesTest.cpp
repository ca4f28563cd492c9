/*
 * Pins the exact archive bytes of every network record. Each Case holds a writer that serializes a
 * prepared instance, a rewriter that reads bytes into a fresh instance and writes it again, and
 * the expected bytes, spelled out with the archive_bytes helpers. The cases come in four groups,
 * flat, field-free, nested and master-server, which allCases joins. The tests compare written
 * bytes with the expected ones and check that reading the expected bytes and writing them again
 * changes nothing. They also cut every archive short at each length and expect a throw, and they
 * match the labels reported by forEachRecordClass against the catalogue numbers.
 */
#include <functional>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "engine/core/steam/LocalSteamApi.h"
#include "engine/network/network/Serialization.h"
#include "game/session/messages/ArchiveBytes.h"
#include "game/session/messages/Records.h"

using namespace archive_bytes;

namespace
{

// One record under test, named in failure messages.
struct Case
{
    std::string name;
    int label;
    // Holds the record's shared pointer, so the prepared instance lives as long as the Case.
    std::function<std::string()> write;
    // Reads the bytes into a fresh record and writes that record again.
    std::function<std::string(const std::string&)> rewrite;
    // The full archive: header, the record's class information, then its fields in the order they
    // are written.
    std::string expected;
};

// Serializes into a fresh string, so the result is exactly one archive.
template <class T>
std::string archiveOf(const T& record)
{
    std::string bytes;
    network::serialize(record, bytes);
    return bytes;
}

// The rewriter captures nothing and builds its own default T, so T must be default-constructible.
// When reading and writing agree field by field, rewriting the expected bytes gives them back
// unchanged.
template <class T>
Case make(const std::string& name, boost::shared_ptr<T> record, const std::string& expected)
{
    return Case{name, record->label(), [record] { return archiveOf(*record); },
                [](const std::string& bytes)
                {
                    T copy;
                    network::deserialize(bytes, copy);
                    return archiveOf(copy);
                },
                expected};
}

// Three floats with no class information. Callers put classInfo(false) before a vector only where
// the archive meets that type for the first time.
std::string vector3(float x, float y, float z)
{
    return f32(x) + f32(y) + f32(z);
}
// The w part goes first. A default orientation therefore appears in the cases as quaternion(1, 0,
// 0, 0).
std::string quaternion(float w, float x, float y, float z)
{
    return f32(w) + vector3(x, y, z);
}

boost::shared_ptr<network::AsioUdpAddress> asio(const char* host, int port)
{
    return boost::make_shared<network::AsioUdpAddress>(host, port);
}

// Every field gets a value different from its default, and the five flags alternate true and
// false. A dropped or swapped field therefore changes the bytes.
tolvek::CharacterStateInfo sampleState()
{
    tolvek::CharacterStateInfo state;
    state.position = tolvek::Vector3dInfo(1, 2, 3);
    state.orientation = tolvek::QuaternionInfo(0.5f, 0.5f, -0.5f, 0.5f);
    state.abilityActive = true;
    state.crouched = false;
    state.still = true;
    state.normalWalk = false;
    state.sprinting = true;
    state.strafe = -1;
    state.forward = -0.5f;
    state.statueState = 2;
    return state;
}

// The state's fields after its class information.
std::string sampleStateFields(const std::string& vectorInfo, const std::string& quaternionInfo)
{
    // Position, orientation, the five flags, strafe and forward as floats, then statueState.
    // vectorInfo and quaternionInfo are classInfo(false) where the archive first meets those types
    // and empty after that, as the monster's state in CharactersGameState shows.
    return vectorInfo + vector3(1, 2, 3) + quaternionInfo + quaternion(0.5f, 0.5f, -0.5f, 0.5f) + boolean(true) +
           boolean(false) + boolean(true) + boolean(false) + boolean(true) + f32(-1) + f32(-0.5f) + i32(2);
}

boost::shared_ptr<tolvek::HumanInfo> sampleHuman()
{
    // The assignment through state relies on a default HumanInfo already pointing at a state
    // object.
    auto human = boost::make_shared<tolvek::HumanInfo>();
    human->type = tolvek::SURVIVOR_2;
    *human->state = sampleState();
    human->lookDirection = tolvek::Vector3dInfo(0, 0, 1);
    human->flashlightOn = true;
    human->batteryCharge = 0.25f;
    human->lightFactor = 0.75f;
    return human;
}

std::string sampleHumanTail()
{
    // The human's fields after its state, in write order: lookDirection, flashlightOn,
    // batteryCharge and lightFactor. The vector needs no class information because the state has
    // already written it.
    return vector3(0, 0, 1) + boolean(true) + f32(0.25f) + f32(0.75f);
}

// Only x and the id are set. The orientation stays at its default, which the cases write as
// quaternion(1, 0, 0, 0).
boost::shared_ptr<tolvek::ObjectInfo> object(int id, float x)
{
    auto info = boost::make_shared<tolvek::ObjectInfo>();
    info->position = tolvek::Vector3dInfo(x, 0, 0);
    info->id = id;
    return info;
}

// A default VoiceChatChunk already holds a payload, since data and sizes are assigned through it.
// The pitch is always 1.5.
boost::shared_ptr<tolvek::VoiceChatChunk> voice(const std::string& data, std::list<int> sizes, int player)
{
    auto chunk = boost::make_shared<tolvek::VoiceChatChunk>();
    chunk->chunk->data = data;
    chunk->chunk->frameSizes = sizes;
    chunk->pitch = 1.5f;
    chunk->playerId = player;
    return chunk;
}

std::vector<Case> flatCases()
{
    using namespace tolvek;
    using namespace tolvek_network;
    const std::string R = untrackedRecord();
    // Records with scalar and string fields only, each being R followed by the fields in order.
    // Enumerators are written as 32-bit numbers; for example, BLIND is 5 in CharSelectionRequest.
    // An empty string is just its zero length, u32(0). 2147483647 tests the top of the 32-bit
    // range, and a CharacterType cast from -1 tests a negative value.
    return {
        make("Greetings", boost::make_shared<Greetings>("ana", 2), R + text("ana") + i32(2)),
        make("CharSelectionRequest", boost::make_shared<CharSelectionRequest>(BLIND, 3), R + i32(5) + i32(3)),
        make("ChatMessage", boost::make_shared<ChatMessage>("#ff0000ana: #cccccchi"),
             R + text("#ff0000ana: #cccccchi")),
        make("ChatMessage empty", boost::make_shared<ChatMessage>(""), R + u32(0)),
        make("StageInfo", boost::make_shared<StageInfo>("Old_Mill", 2147483647),
             R + text("Old_Mill") + i32(2147483647)),
        make("PlayerJoinedGame", boost::make_shared<PlayerJoinedGame>(4), R + i32(4)),
        make("AddItemRequest", boost::make_shared<AddItemRequest>(SURVIVOR_1, 77), R + i32(1) + i32(77)),
        make("AddItem", boost::make_shared<AddItem>(SURVIVOR_3, 78), R + i32(3) + i32(78)),
        make("AddDeadItemsRequest", boost::make_shared<AddDeadItemsRequest>(SURVIVOR_0, 50), R + i32(0) + i32(50)),
        make("AddDeadItems", boost::make_shared<AddDeadItems>(SURVIVOR_0, 51), R + i32(0) + i32(51)),
        make("GrabObjectResponse", boost::make_shared<GrabObjectResponse>(GRAB_REFUSED, 1200, STATUE),
             R + i32(1) + i32(1200) + i32(7)),
        make("ReleaseObjectRequest", boost::make_shared<ReleaseObjectRequest>(BERSERKER), R + i32(6)),
        make("ArmScareTrapRequest", boost::make_shared<ArmScareTrapRequest>(300), R + i32(300)),
        make("ArmScareTrap", boost::make_shared<ArmScareTrap>(301), R + i32(301)),
        make("TriggerScareTrap", boost::make_shared<TriggerScareTrap>(302), R + i32(302)),
        make("ResetScareTrapRequest", boost::make_shared<ResetScareTrapRequest>(0.25f, true, 180.0f),
             R + f32(0.25f) + boolean(true) + f32(180)),
        make("ResetScareTrap", boost::make_shared<ResetScareTrap>(99, 0.5f, false, 0.0f),
             R + i32(99) + f32(0.5f) + boolean(false) + f32(0)),
        make("KillCharacterRequest miss", boost::make_shared<KillCharacterRequest>(static_cast<CharacterType>(-1)),
             R + i32(-1)),
        make("KillCharacter", boost::make_shared<KillCharacter>(SURVIVOR_1, 3), R + i32(1) + i32(3)),
        make("RemoveStatueClone", boost::make_shared<RemoveStatueClone>(12), R + i32(12)),
        make("StatueCloneLifeUpdate", boost::make_shared<StatueCloneLifeUpdate>(12, 9.5f), R + i32(12) + f32(9.5f)),
        make("BerserkerMonsterTeleport", boost::make_shared<BerserkerMonsterTeleport>(7.5f, 6, true),
             R + f32(7.5f) + i32(6) + boolean(true)),
        make("KickPlayer", boost::make_shared<KickPlayer>(3), R + i32(3)),
        make("EndGame", boost::make_shared<EndGame>(SURVIVORS_ESCAPED), R + i32(2)),
        make("GameCreationRequest", boost::make_shared<GameCreationRequest>("lobby", "", 5, 5),
             R + text("lobby") + u32(0) + i32(5) + i32(5)),
        make("GameSessionStageName", boost::make_shared<GameSessionStageName>("Old Mill"), R + text("Old Mill")),
        make("JoinGameRequest", boost::make_shared<JoinGameRequest>(17, "pw"), R + i32(17) + text("pw")),
        make("JoinErrorResponse", boost::make_shared<JoinErrorResponse>(WRONG_PASSWORD), R + i32(1)),
        make("JoinInfo", boost::make_shared<JoinInfo>(2, 1001, -1), R + i32(2) + i32(1001) + i32(-1)),
        make("PlayerId", boost::make_shared<PlayerId>(4), R + i32(4)),
        make("RemovePlayer", boost::make_shared<RemovePlayer>(1), R + i32(1)),
        make("GameEnded", boost::make_shared<GameEnded>(MONSTER_KILLED_EVERYONE), R + i32(0)),
    };
}

// Records without fields: the header and the class information, 41 bytes.
std::vector<Case> emptyCases()
{
    using namespace tolvek;
    using namespace tolvek_network;
    // R alone makes 41 bytes. The signature is 22 characters plus a 4-byte length (26), then 6
    // size bytes (32), the 4-byte probe (36) and 5 bytes of class information.
    const std::string R = untrackedRecord();
    return {
        make("PlayersPingRequest", boost::make_shared<PlayersPingRequest>(), R),
        make("StageStateRequest", boost::make_shared<StageStateRequest>(), R),
        make("BerserkerMonsterTeleportRequest", boost::make_shared<BerserkerMonsterTeleportRequest>(), R),
        make("StartGame", boost::make_shared<StartGame>(), R),
        make("JoinAccepted", boost::make_shared<JoinAccepted>(), R),
        make("LeaveGameRequest", boost::make_shared<LeaveGameRequest>(), R),
        make("GameSessionListRequest", boost::make_shared<GameSessionListRequest>(), R),
    };
}

// Nested records, collections and pointers. Class ids count every class in
// the order the archive first meets it; the record itself is class 0. A
// collection of plain numbers has no class information of its own, and a
// vector of them no item version. A pointer list is written as its underlying
// list: no class information of the wrapper before the list's own.
std::vector<Case> nestedCases()
{
    using namespace tolvek;
    using namespace tolvek_network;
    const std::string R = untrackedRecord();
    std::vector<Case> cases;

    // One row shared twice: the second pointer names the first object.
    auto players = boost::make_shared<PlayersState>();
    // The row is class 3, after the record (0), the players collection (1) and the shared pointer
    // type (2). The row's fields are its name, character 1 and spawnSlot 3.
    auto row = boost::make_shared<PlayerInfo>();
    row->name = "ana";
    row->character = SURVIVOR_1;
    row->spawnSlot = 3;
    // The second slot is written as i16(3) and u32(0): a reference to object 0, with no fields
    // after it.
    players->players = {row, row};
    // Character types in a collection carry class information and item version 0, unlike the plain
    // int lists below.
    players->deadSurvivors = {SURVIVOR_0, SURVIVOR_2};
    players->monsterType = SPECTRUM;
    players->livesLeft = -1;
    cases.push_back(make("PlayersState", players,
                         R + classInfo(false) + count(2) + itemVersion(1) + sharedPointerInfo() +
                             firstPointer(3, true) + u32(0) + text("ana") + i32(1) + i32(3) + i16(3) + u32(0) +
                             classInfo(false) + count(2) + itemVersion(0) + i32(0) + i32(2) + i32(4) + i32(-1)));
    // The defaults are written as monsterType 9 and livesLeft -1. Both empty collections still
    // write their class information and item versions.
    cases.push_back(make("PlayersState empty", boost::make_shared<PlayersState>(),
                         R + classInfo(false) + count(0) + itemVersion(1) + classInfo(false) + count(0) +
                             itemVersion(0) + i32(9) + i32(-1)));

    auto pings = boost::make_shared<PlayersPing>();
    // A vector of ints: the count, then the values, with no class information and no item version.
    pings->pings = {0, 35, -1, 120, 0};
    cases.push_back(make("PlayersPing", pings, R + count(5) + i32(0) + i32(35) + i32(-1) + i32(120) + i32(0)));

    auto settings = boost::make_shared<GameSettings>();
    // The flags vector is written as a count followed by one byte per flag.
    settings->allowedStages = {0, 2};
    settings->allowedMonsters = {true, false, true, true};
    settings->characterSelectionMode = ALL_RANDOM;
    settings->voiceChatMode = VOICE_CHAT_DISABLED;
    settings->stageSelectionMode = CHOSEN_STAGE;
    settings->gameMode = LIFE_MODE;
    settings->spectatorsAllowed = false;
    settings->lives = 3;
    settings->insanityAllowed = true;
    cases.push_back(make("GameSettings", settings,
                         R + count(2) + i32(0) + i32(2) + count(4) + std::string("\1\0\1\1", 4) + i32(1) + i32(2) +
                             i32(1) + i32(1) + boolean(false) + i32(3) + boolean(true)));

    auto stage = boost::make_shared<StageState>();
    // ObjectInfo is class 3 and object 0. Its Vector3dInfo and QuaternionInfo bring their class
    // information the first time, then the id 1001. The destroyed ids that follow are ints, so
    // they have no class information.
    stage->objects.add(object(1001, 4));
    stage->destroyedObjects = {7, 8};
    cases.push_back(make("StageState", stage,
                         R + classInfo(false) + count(1) + itemVersion(1) + sharedPointerInfo() + firstPointer(3, true) +
                             u32(0) + classInfo(false) + vector3(4, 0, 0) + classInfo(false) +
                             quaternion(1, 0, 0, 0) + i32(1001) + count(2) + itemVersion(0) + i32(7) + i32(8)));

    auto characters = boost::make_shared<CharactersGameState>();
    characters->humanCount = 1;
    characters->humans.add(sampleHuman());
    *characters->monster->state = sampleState();
    // The human is class 3, object 0, with type 2. Its state pointer type is class 4 and the state
    // is class 5, object 1. The monster pointer type is class 8 and the monster class 9, object 2.
    // The monster's state repeats class 5 as a new object 3, so its fields follow without any
    // class information.
    cases.push_back(make("CharactersGameState", characters,
                         R + i32(1) + classInfo(false) + count(1) + itemVersion(1) + sharedPointerInfo() +
                             firstPointer(3, true) + u32(0) + i32(2) + sharedPointerInfo() + firstPointer(5, true) +
                             u32(1) + sampleStateFields(classInfo(false), classInfo(false)) + sampleHumanTail() +
                             sharedPointerInfo() + firstPointer(9, true) + u32(2) + i16(5) +
                             u32(3) + sampleStateFields("", "") + boolean(false)));
    // Without a human, ids shift. The monster's class is met first and takes class 3, object 0,
    // and its default state is class 5, object 1. That state is a zero position, an identity
    // orientation, five false flags (5 zero bytes), two zero floats and 0.
    cases.push_back(make("CharactersGameState without survivors", boost::make_shared<CharactersGameState>(),
                         R + i32(0) + classInfo(false) + count(0) + itemVersion(1) + sharedPointerInfo() +
                             firstPointer(3, true) + u32(0) + sharedPointerInfo() + firstPointer(5, true) + u32(1) + classInfo(false) + vector3(0, 0, 0) + classInfo(false) +
                             quaternion(1, 0, 0, 0) + std::string(5, '\0') + f32(0) + f32(0) + i32(0) +
                             boolean(false)));

    auto objects = boost::make_shared<ObjectsGameState>();
    objects->objectCount = 2;
    objects->objects.add(object(1, 1));
    objects->objects.add(object(2, 2));
    // Only the first object writes the quaternion's class information. The second, i16(3) and
    // u32(1), is a new object of a known class, so it writes bare fields.
    const std::string objectFields = classInfo(false) + quaternion(1, 0, 0, 0);
    cases.push_back(make("ObjectsGameState", objects,
                         R + i32(2) + classInfo(false) + count(2) + itemVersion(1) + sharedPointerInfo() +
                             firstPointer(3, true) + u32(0) + classInfo(false) + vector3(1, 0, 0) + objectFields +
                             i32(1) + i16(3) + u32(1) + vector3(2, 0, 0) +
                             quaternion(1, 0, 0, 0) + i32(2)));

    auto destroyed = boost::make_shared<DestroyedObjectsGameState>();
    destroyed->objectIds = {5};
    // An int list written as the count and item version 0, with no class information.
    cases.push_back(make("DestroyedObjectsGameState", destroyed, R + count(1) + itemVersion(0) + i32(5)));

    auto human = sampleHuman();
    // Written alone, HumanInfo is tracked, so the record itself takes object id 0. Its state is
    // then class 2 with object id 1, not 0.
    cases.push_back(make("HumanInfo", human,
                         trackedRecord() + i32(2) + sharedPointerInfo() + firstPointer(2, true) + u32(1) +
                             sampleStateFields(classInfo(false), classInfo(false)) + sampleHumanTail()));

    auto monster = boost::make_shared<MonsterActionRequest>();
    monster->state = boost::make_shared<CharacterStateInfo>(sampleState());
    // The record is untracked here, so the state pointer starts object ids at 0.
    cases.push_back(make("MonsterActionRequest", monster,
                         R + sharedPointerInfo() + firstPointer(2, true) + u32(0) +
                             sampleStateFields(classInfo(false), classInfo(false))));

    auto items = boost::make_shared<CharactersItems>();
    auto carried = boost::make_shared<CharacterItems>();
    carried->owner = SURVIVOR_3;
    carried->items = {12, 40};
    items->items.add(carried);
    // CharacterItems is class 3, object 0: owner 3, then its int list, which has no class
    // information.
    cases.push_back(make("CharactersItems", items,
                         R + classInfo(false) + count(1) + itemVersion(1) + sharedPointerInfo() + firstPointer(3, true) +
                             u32(0) + i32(3) + count(2) + itemVersion(0) + i32(12) + i32(40)));

    auto grab = boost::make_shared<GrabObjectRequest>();
    grab->grabber = SURVIVOR_0;
    grab->objectId = 1500;
    grab->point = Vector3dInfo(1, 1, 2);
    // grabber 0 and objectId 1500, then the point, whose class information comes first.
    cases.push_back(make("GrabObjectRequest", grab, R + i32(0) + i32(1500) + classInfo(false) + vector3(1, 1, 2)));

    auto manipulate = boost::make_shared<ManipulateObjectRequest>();
    manipulate->grabber = SPECTRUM;
    manipulate->point = Vector3dInfo(3, 2, 1);
    // The same layout without an object id.
    cases.push_back(make("ManipulateObjectRequest", manipulate, R + i32(4) + classInfo(false) + vector3(3, 2, 1)));

    auto dead = boost::make_shared<DeadCharacters>();
    auto body = boost::make_shared<DeadHumanData>();
    body->type = SURVIVOR_1;
    body->position = Vector3dInfo(5, 0, 5);
    // The body's item holder is assigned through a pointer that DeadHumanData already provides. It
    // becomes class 7, object 1, after the body's vector and quaternion classes.
    body->items->owner = SURVIVOR_1;
    body->items->items = {3};
    body->bodyId = 50;
    dead->bodies.add(body);
    dead->lives = -1;
    // Body fields in order: type 1, position, the default orientation, the items (owner 1 and list
    // {3}), bodyId 50. lives -1 follows the list.
    cases.push_back(make("DeadCharacters", dead,
                         R + classInfo(false) + count(1) + itemVersion(1) + sharedPointerInfo() + firstPointer(3, true) +
                             u32(0) + i32(1) + classInfo(false) + vector3(5, 0, 5) + classInfo(false) +
                             quaternion(1, 0, 0, 0) + sharedPointerInfo() + firstPointer(7, true) +
                             u32(1) + i32(1) + count(1) + itemVersion(0) + i32(3) + i32(50) + i32(-1)));

    auto cloneRequest = boost::make_shared<SpawnStatueCloneRequest>();
    cloneRequest->position = algebra::Vector3d(1, 2, 3);
    cloneRequest->orientation = algebra::Quaternion(0, 1, 0, 0);
    cloneRequest->pose = 0.5f;
    // The algebra types are written like the Info types, as class information and then the floats.
    // Quaternion(0, 1, 0, 0) keeps its argument order in the bytes.
    cases.push_back(
        make("SpawnStatueCloneRequest", cloneRequest,
             R + classInfo(false) + vector3(1, 2, 3) + classInfo(false) + quaternion(0, 1, 0, 0) + f32(0.5f)));

    auto clone = boost::make_shared<SpawnStatueClone>();
    clone->cloneId = 4;
    clone->pose = 1;
    // Unset position and orientation are written as the zero vector and the identity quaternion.
    cases.push_back(
        make("SpawnStatueClone", clone,
             R + i32(4) + classInfo(false) + vector3(0, 0, 0) + classInfo(false) + quaternion(1, 0, 0, 0) + f32(1)));

    auto clones = boost::make_shared<SpawnStatueClones>();
    StatueCloneData first;
    first.cloneId = 1;
    StatueCloneData second;
    second.cloneId = 2;
    second.pose = 2;
    clones->clones = {first, second};
    // The clones are held by value, not by pointer: item version 0, and StatueCloneData's class
    // information before the first item only. The second item writes bare fields with pose 2.
    cases.push_back(make("SpawnStatueClones", clones,
                         R + classInfo(false) + count(2) + itemVersion(0) + classInfo(false) + i32(1) +
                             classInfo(false) + vector3(0, 0, 0) + classInfo(false) + quaternion(1, 0, 0, 0) + f32(0) +
                             i32(2) + vector3(0, 0, 0) + quaternion(1, 0, 0, 0) + f32(2)));

    auto hears = boost::make_shared<BlindMonsterHears>();
    hears->heard = {SURVIVOR_3, SURVIVOR_0};
    // The heard characters keep the order they were given in, 3 then 0.
    cases.push_back(
        make("BlindMonsterHears", hears, R + classInfo(false) + count(2) + itemVersion(0) + i32(3) + i32(0)));

    // A tracked record as object 0, so its payload becomes class 2, object 1. Then the data, the
    // frame-size list, pitch 1.5 and player 3.
    cases.push_back(make("VoiceChatChunk", voice("abc", {1, 2}, 3),
                         trackedRecord() + sharedPointerInfo() + firstPointer(2, true) + u32(1) + text("abc") +
                             count(2) + itemVersion(0) + i32(1) + i32(2) + f32(1.5f) + i32(3)));

    // The same chunk twice is written once; a missing chunk is a null pointer.
    auto bundle = boost::make_shared<VoiceChatChunkVector>();
    auto spoken = voice("", {}, 0);
    bundle->chunks = {spoken, spoken, nullptr};
    // The chunk is class 3, object 0, and its empty payload is class 5, object 1, written as a
    // zero length and an empty list. The repeat becomes i16(3) and u32(0). The null entry is just
    // -1, with no class information because the pointer type is already known.
    cases.push_back(make("VoiceChatChunkVector", bundle,
                         R + classInfo(false) + count(3) + itemVersion(1) + sharedPointerInfo() +
                             firstPointer(3, true) + u32(0) + sharedPointerInfo() + firstPointer(5, true) + u32(1) +
                             u32(0) + count(0) + itemVersion(0) + f32(1.5f) + i32(0) + i16(3) + u32(0) +
                             nullPointer()));

    auto host = boost::make_shared<HostInfo>();
    host->idToRemove = 2;
    auto user = boost::make_shared<game_network::UserInfo>();
    user->userId = 7;
    host->users.add(user);
    // idToRemove 2, then the user as class 3, object 0. Its two address pointers each bring
    // pointer class information before -1, the third pointer is a bare -1, and userId 7 comes
    // last.
    cases.push_back(make("HostInfo", host,
                         R + i32(2) + classInfo(false) + count(1) + itemVersion(1) + sharedPointerInfo() +
                             firstPointer(3, true) + u32(0) + sharedPointerInfo() +
                             nullPointer() + sharedPointerInfo() + nullPointer() + nullPointer() + i32(7)));

    auto sessions = boost::make_shared<GameSessionList>();
    auto open = boost::make_shared<GameSessionInfo>();
    open->sessionName = "night";
    open->passwordProtected = true;
    open->playerCount = 2;
    open->maxPlayers = 5;
    open->sessionId = 9;
    open->host = boost::make_shared<game_network::UserInfo>();
    open->host->userId = 1;
    sessions->add(open);
    // The session info is class 3, object 0: its name, an empty string, the password flag, 2, 5
    // and 9. The host UserInfo follows as class 5, object 1, with null addresses and userId 1.
    cases.push_back(make("GameSessionList", sessions,
                         R + classInfo(false) + count(1) + itemVersion(1) + sharedPointerInfo() + firstPointer(3, true) +
                             u32(0) + text("night") + u32(0) + boolean(true) + i32(2) + i32(5) + i32(9) +
                             sharedPointerInfo() + firstPointer(5, true) + u32(1) + sharedPointerInfo() +
                             nullPointer() + sharedPointerInfo() + nullPointer() + nullPointer() + i32(1)));
    // An empty list still writes the collection's class information, count 0 and item version 1.
    cases.push_back(make("GameSessionList empty", boost::make_shared<GameSessionList>(),
                         R + classInfo(false) + count(0) + itemVersion(1)));
    return cases;
}

// The master-server records this game writes (501, 529) and the double
// writes (528), with their addresses.
std::vector<Case> masterCases()
{
    const std::string address = std::string("\x01\x02\x03\x04", 4) + i32(55888);
    auto handshake = boost::make_shared<game_network::AsioUdpHandshake>(asio("1.2.3.4", 55888), 7);
    auto update = boost::make_shared<game_network::UpdateAsioUdpAddress>(3, asio("1.2.3.4", 55888));
    auto user = boost::make_shared<game_network::UserInfo>();
    const steam::SteamId steamId = steam::LocalSteamApi::userId(5);
    user->steamAddress = boost::make_shared<network::SteamUdpAddress>(steamId);
    user->publicAddress = asio("1.2.3.4", 55888);
    user->userId = 12;
    // In the tracked UserInfo the record is object 0. The untracked Steam address writes no object
    // id, so the public address, class 4, takes object id 1. SteamUdpAddress alone is R plus its
    // 8-byte id.
    return {
        make("AsioUdpHandshake", handshake,
             untrackedRecord() + sharedPointerInfo() + firstPointer(2, true) + u32(0) + address + i32(7)),
        make("UpdateAsioUdpAddress", update,
             untrackedRecord() + i32(3) + sharedPointerInfo() + firstPointer(2, true) + u32(0) + address),
        // The Steam address is never tracked: no object id before it.
        make("UserInfo", user,
             trackedRecord() + sharedPointerInfo() + firstPointer(2, false) + u64(steamId.toUint64()) +
                 sharedPointerInfo() + firstPointer(4, true) + u32(1) + address + nullPointer() + i32(12)),
        make("SteamUdpAddress", boost::make_shared<network::SteamUdpAddress>(steamId),
             untrackedRecord() + u64(steamId.toUint64())),
    };
}

// Called once per record class by forEachRecordClass. It records the label of a default instance,
// in call order.
struct Labels
{
    std::vector<int> seen;
    template <class T>
    void operator()()
    {
        seen.push_back(T().label());
    }
};

std::vector<Case> allCases()
{
    std::vector<Case> cases = flatCases();
    // The order of cases is flat, field-free, nested, then master-server.
    for (auto more : {emptyCases(), nestedCases(), masterCases()})
        cases.insert(cases.end(), more.begin(), more.end());
    return cases;
}

} // namespace

TEST(MessageBytes, EveryRecordWritesTheBytesOfItsLayout)
{
    // Compared as whole byte strings, so any added, dropped or reordered byte fails the named
    // case.
    for (const Case& c : allCases())
        EXPECT_EQ(c.write(), c.expected) << c.name;
}

TEST(MessageBytes, RecordsWithoutFieldsAreFortyOneBytes)
{
    for (const Case& c : emptyCases())
        EXPECT_EQ(c.write().size(), 41u) << c.name;
}

// 41 bytes of header and untracked class information plus the 8-byte id make 49. Tracking would
// add a 4-byte object id and give 53.
TEST(MessageBytes, TheSteamAddressAloneIsFortyNineBytesBesideTrackedUserInfo)
{
    // This program also writes user information, which holds Steam addresses
    // through pointers; that must not make the record alone tracked.
    EXPECT_EQ(archiveOf(network::SteamUdpAddress(steam::LocalSteamApi::userId(1))).size(), 49u);
}

TEST(MessageBytes, ReadingBackGivesTheSameRecord)
{
    // Reading back and then writing must reproduce every expected byte, so each field that is read
    // lands in the field that writes it.
    for (const Case& c : allCases())
        EXPECT_EQ(c.rewrite(c.expected), c.expected) << c.name;
}

TEST(MessageBytes, EveryShorterArchiveIsRefused)
{
    // Every cut from 0 bytes up to one short of the full length must throw. An empty record alone
    // is tried at 41 lengths.
    for (const Case& c : allCases())
        for (std::size_t size = 0; size < c.expected.size(); ++size)
            EXPECT_ANY_THROW(c.rewrite(c.expected.substr(0, size))) << c.name << " cut to " << size;
}

TEST(MessageBytes, LabelsAreTheCatalogueNumbers)
{
    Labels labels;
    forEachRecordClass(labels);
    std::vector<int> expected;
    // 0 to 48 without 2, 8 and 16 gives 46 labels. 400 to 412 adds 13 and the master records 3,
    // for 62 in all. The order must match the order of the visits exactly.
    for (int label = 0; label <= 48; ++label)
        if (label != 2 && label != 8 && label != 16)
            expected.push_back(label);
    for (int label = 400; label <= 412; ++label)
        expected.push_back(label);
    expected.insert(expected.end(), {501, 528, 529});
    EXPECT_EQ(labels.seen, expected);
}
