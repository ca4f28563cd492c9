/*
 * Decides whether a peer packet or a master-server packet is well formed and plausible before
 * anything acts on it. checkPacket picks the record type by label, builds a fresh record from the
 * bytes and hands it to that type's checkRecord. Each checkRecord tests ranges, counts, duplicates
 * and reach against the CheckContext's SessionFacts, and some results differ by whether this copy
 * is the host. Records that name a player or character also write that number to claim for the
 * caller. checkMasterPacket does the same for the master server, parsing some labels and letting a
 * fixed set through by label alone.
 */
#include "game/session/RecordChecks.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <set>
#include <string>

#include <boost/make_shared.hpp>

#include "engine/network/game_network/ExternalIpAddress.h"
#include "engine/network/game_network/ServerGreetings.h"
#include "engine/network/game_network/UserInfo.h"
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
#include "game/session/Utf8Text.h"
#include "game/protocol/ChatMessage.h"
#include "game/protocol/DeadCharacters.h"
#include "game/protocol/DestroyedObjectsGameState.h"
#include "game/protocol/EndGame.h"
#include "game/protocol/GameSessionList.h"
#include "game/protocol/GameSettings.h"
#include "game/protocol/GrabObjectRequest.h"
#include "game/protocol/GrabObjectResponse.h"
#include "game/protocol/Greetings.h"
#include "game/protocol/HostInfo.h"
#include "game/protocol/HumanInfo.h"
#include "game/protocol/JoinAccepted.h"
#include "game/protocol/JoinErrorResponse.h"
#include "game/protocol/JoinInfo.h"
#include "game/protocol/KickPlayer.h"
#include "game/protocol/KillCharacter.h"
#include "game/protocol/KillCharacterRequest.h"
#include "game/protocol/ManipulateObjectRequest.h"
#include "game/protocol/MonsterActionRequest.h"
#include "game/protocol/ObjectsGameState.h"
#include "game/protocol/PlayerId.h"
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

namespace tolvek_network
{

namespace
{

using tolvek::isSurvivorType;

// Player ids run from 0 to 4, one for each row of the five-row lists.
const int MAX_PLAYER_ID = 4;
const int ROWS = 5;
// No stage reaches farther from its origin.
const float WORLD_BOUND = 10000.0f;
// Lag and smoothing allowed on top of a reach.
const float REACH_MARGIN = 2.0f;
// Text limits here are in bytes, not characters.
const std::size_t NAME_BYTES = 64;
// A row name may carry the host's mark.
const std::size_t ROW_NAME_BYTES = NAME_BYTES + 7;
const std::size_t CHAT_TEXT_BYTES = 200;
// Sits between the sender's name and the typed text in a chat line; its nine bytes are the 9 in
// the client's length limit.
const char* const CHAT_SEPARATOR = ": #cccccc";
const char* const CHAT_COLOURS[] = {"#0088ff", "#ff0000", "#00ff00", "#ff8800", "#aaaa00", "#cccccc"};
// The length of each CHAT_COLOURS entry.
const std::size_t COLOUR_BYTES = 7;
const std::size_t MASTER_TEXT_BYTES = 1024;
// Caps on the list lengths checked below.
const std::size_t MAX_SESSIONS = 1000;
const std::size_t MAX_BODIES = 64;
const std::size_t MAX_CLONES = 17;
const int FIRST_BODY_ID = 50;
// Entity masks as the checks group them: isDestroyable takes 1 to 499 and 502, isMovable takes
// 1000 to 2499, and the range 2000 to 2499 falls in both.
const int BATTERY_MASK = 502;
const int DOOR_MASK = 1000;
const int LAST_BARRICADE_MASK = 2499;
const int FIRST_BARRICADE_MASK = 2000;
const int LAST_ITEM_MASK = 499;
// Compared with monsterKind; STATUE is also passed to characterNear as the character type whose
// position is looked up.
const int STATUE = 7;
const int BERSERKER = 6;
const float BERSERKER_MAX_ENERGY = 8.0f;
const float TELEPORT_COST = 1.0f;
const float ENERGY_MARGIN = 0.1f;
// Lets poses from 0 to just above 20 pass finiteIn.
const float LAST_CLONE_POSE = 20.000001f;
const float MAX_CLONE_LIFE = 10.0f;
// Each voice frame holds 1 to 160 bytes and a chunk at most 100 frames, so a chunk carries at most
// 16000 data bytes.
const int MAX_FRAME_BYTES = 160;
const std::size_t MAX_FRAMES = 100;
const std::size_t MAX_ITEMS = 182;

// Both ends are included.
bool inRange(int value, int low, int high)
{
    return value >= low && value <= high;
}

// Rejects NaN and infinities before the inclusive range test.
bool finiteIn(float value, float low, float high)
{
    return std::isfinite(value) && value >= low && value <= high;
}

// Each coordinate lies within 10000 of the origin on either side.
bool isPosition(float x, float y, float z)
{
    return finiteIn(x, -WORLD_BOUND, WORLD_BOUND) && finiteIn(y, -WORLD_BOUND, WORLD_BOUND) &&
           finiteIn(z, -WORLD_BOUND, WORLD_BOUND);
}

bool isPosition(const tolvek::Vector3dInfo& v)
{
    return isPosition(v.x, v.y, v.z);
}

bool isPosition(const algebra::Vector3d& v)
{
    return isPosition(v.getX(), v.getY(), v.getZ());
}

// About unit length: normalised again before use.
bool isUnit(float a, float b, float c, float d = 0)
{
    // Length between 0.9 and 1.1: (0.6, 0.8, 0) has length 1 and passes, (0.5, 0.5, 0) has about
    // 0.71 and fails, and a zero vector fails.
    if (!std::isfinite(a) || !std::isfinite(b) || !std::isfinite(c) || !std::isfinite(d))
        return false;
    const float length = std::sqrt(a * a + b * b + c * c + d * d);
    return length >= 0.9f && length <= 1.1f;
}

bool isOrientation(const tolvek::QuaternionInfo& q)
{
    return isUnit(q.w, q.x, q.y, q.z);
}

bool isOrientation(const algebra::Quaternion& q)
{
    return isUnit(q.getW(), q.getX(), q.getY(), q.getZ());
}

// Values are compared as int, so enum and int32 lists work alike; an empty container counts as
// distinct.
template <class Container>
bool distinct(const Container& values)
{
    std::set<int> seen;
    for (const auto& value : values)
        if (!seen.insert(static_cast<int>(value)).second)
            return false;
    return true;
}

// An empty container passes.
template <class Container>
bool allNonNull(const Container& pointers)
{
    for (const auto& pointer : pointers)
        if (!pointer)
            return false;
    return true;
}

// Only bytes below 0x20 are refused, so 0x7f and the bytes of multi-byte UTF-8 characters pass.
bool noControlBytes(const std::string& text)
{
    for (unsigned char c : text)
        if (c < 0x20)
            return false;
    return true;
}


// Compares the first seven bytes with each colour; a text shorter than seven bytes yields a
// shorter piece and never matches.
bool startsWithColour(const std::string& text)
{
    for (const char* colour : CHAT_COLOURS)
        if (text.compare(0, COLOUR_BYTES, colour) == 0)
            return true;
    return false;
}

// Horizontal distance within reach, both places known on this copy.
bool within(const algebra::Vector3d& a, const algebra::Vector3d& b, float reach)
{
    // Height is ignored. Example: dx 3 and dz 4 give 5, which passes a reach of 4 (limit 6) but
    // not a reach of 2 (limit 4).
    const float dx = a.getX() - b.getX();
    const float dz = a.getZ() - b.getZ();
    return std::sqrt(dx * dx + dz * dz) <= reach + REACH_MARGIN;
}

// False when this copy knows no position for the character type.
bool characterNear(const SessionFacts& facts, int type, const algebra::Vector3d& point, float reach)
{
    algebra::Vector3d position;
    return facts.characterPosition(type, position) && within(position, point, reach);
}

bool characterNearEntity(const SessionFacts& facts, int type, int id, float reach)
{
    algebra::Vector3d position;
    return facts.entityPosition(id, position) && characterNear(facts, type, position, reach);
}

// Unlike missingOr, the entity must exist on this copy.
bool maskIs(const SessionFacts& facts, int id, bool (*accepts)(const SessionFacts&, int))
{
    int mask = 0;
    return facts.entityMask(id, mask) && accepts(facts, mask);
}

// A missing entity is skipped by the handlers; an existing one must be of the kind named.
bool missingOr(const SessionFacts& facts, int id, bool (*accepts)(const SessionFacts&, int))
{
    int mask = 0;
    return !facts.entityMask(id, mask) || accepts(facts, mask);
}

// Accepts what facts calls an item, or a battery.
bool isPickable(const SessionFacts& facts, int mask)
{
    return facts.isItem(mask) || mask == BATTERY_MASK;
}

bool isMovable(const SessionFacts&, int mask)
{
    return inRange(mask, DOOR_MASK, LAST_BARRICADE_MASK);
}

// Only items, batteries and barricades are ever destroyed.
bool isDestroyable(const SessionFacts&, int mask)
{
    return inRange(mask, 1, LAST_ITEM_MASK) || mask == BATTERY_MASK ||
           inRange(mask, FIRST_BARRICADE_MASK, LAST_BARRICADE_MASK);
}

// A null state fails, and strafe and forward must lie in -1 to 1.
bool isStateInfo(const boost::shared_ptr<tolvek::CharacterStateInfo>& state)
{
    return state && isPosition(state->position) && isOrientation(state->orientation) &&
           finiteIn(state->strafe, -1, 1) && finiteIn(state->forward, -1, 1);
}

// The statue state range 0 to 2 is checked only while the monster is the statue.
bool isMonsterState(const boost::shared_ptr<tolvek::CharacterStateInfo>& state, const SessionFacts& facts)
{
    return isStateInfo(state) && (facts.monsterKind() != STATUE || inRange(state->statueState, 0, 2));
}

// The look direction must be about unit length, and battery charge and light factor must lie in 0
// to 1.
bool isHuman(const tolvek::HumanInfo& human)
{
    const tolvek::Vector3dInfo& look = human.lookDirection;
    return isSurvivorType(human.type) && isStateInfo(human.state) && isUnit(look.x, look.y, look.z) &&
           finiteIn(human.batteryCharge, 0, 1) && finiteIn(human.lightFactor, 0, 1);
}

bool isObjectPose(const tolvek::ObjectInfo& object)
{
    return isPosition(object.position) && isOrientation(object.orientation);
}

// Requests have no clone id yet and pass 0.
bool isCloneData(std::int32_t id, const algebra::Vector3d& position, const algebra::Quaternion& orientation,
                 float pose)
{
    return id >= 0 && isPosition(position) && isOrientation(orientation) && finiteIn(pose, 0, LAST_CLONE_POSE);
}

// A repeating reset needs an interval of at least 1, a single one at least 0; share lies in 0 to
// 1.
bool isTrapReset(float share, bool repeat, float interval)
{
    return finiteIn(share, 0, 1) && std::isfinite(interval) && interval >= (repeat ? 1.0f : 0.0f);
}

// At most 182 distinct codes, each of which facts calls an item; an empty list passes.
bool isItemList(const std::list<std::int32_t>& items, const SessionFacts& facts)
{
    if (items.size() > MAX_ITEMS || !distinct(items))
        return false;
    for (std::int32_t item : items)
        if (!facts.isItem(item))
            return false;
    return true;
}

bool isVictim(int victim)
{
    return victim == -1 || isSurvivorType(victim);
}

bool isLives(int lives)
{
    return inRange(lives, -1, 6);
}

// Every frame size must be 1 to 160 and the sizes must add up to the data length: sizes 100 and 60
// need exactly 160 data bytes. A chunk with no frames and no data passes.
bool isPackedChunk(const tolvek::PackedVoice& chunk)
{
    if (chunk.frameSizes.size() > MAX_FRAMES)
        return false;
    std::size_t total = 0;
    for (int size : chunk.frameSizes)
    {
        if (!inRange(size, 1, MAX_FRAME_BYTES))
            return false;
        total += size;
    }
    return total == chunk.data.size();
}

// Needs a chunk and a pitch from 0.5 to 4.
bool isVoice(const tolvek::VoiceChatChunk& chunk)
{
    return chunk.chunk && isPackedChunk(*chunk.chunk) && finiteIn(chunk.pitch, 0.5f, 4.0f);
}

// If the bytes do not build into the record, claim keeps its old value; it may also be set when
// the check then fails.
template <class T>
bool checkAs(const network::Packet& packet, const CheckContext& context, int& claim)
{
    boost::shared_ptr<T> record = boost::make_shared<T>();
    return packet.buildInto(record) && checkRecord(*record, context, claim);
}

// Checks only that the bytes parse as T.
template <class T>
bool rebuilds(const network::Packet& packet)
{
    return packet.buildInto(boost::make_shared<T>());
}

} // namespace

// Unknown labels fail. PingResponse is only parsed and leaves claim untouched, and every other
// label goes through its record's checkRecord.
bool checkPacket(const network::Packet& packet, const CheckContext& context, int& claim)
{
    using namespace tolvek;
    switch (packet.label())
    {
    case Greetings::LABEL: return checkAs<Greetings>(packet, context, claim);
    case PlayersState::LABEL: return checkAs<PlayersState>(packet, context, claim);
    case CharSelectionRequest::LABEL: return checkAs<CharSelectionRequest>(packet, context, claim);
    case ChatMessage::LABEL: return checkAs<ChatMessage>(packet, context, claim);
    case PlayersPingRequest::LABEL: return checkAs<PlayersPingRequest>(packet, context, claim);
    case PlayersPing::LABEL: return checkAs<PlayersPing>(packet, context, claim);
    case GameSettings::LABEL: return checkAs<GameSettings>(packet, context, claim);
    case StageInfo::LABEL: return checkAs<StageInfo>(packet, context, claim);
    case StageState::LABEL: return checkAs<StageState>(packet, context, claim);
    case StageStateRequest::LABEL: return checkAs<StageStateRequest>(packet, context, claim);
    case PlayerJoinedGame::LABEL: return checkAs<PlayerJoinedGame>(packet, context, claim);
    case CharactersGameState::LABEL: return checkAs<CharactersGameState>(packet, context, claim);
    case ObjectsGameState::LABEL: return checkAs<ObjectsGameState>(packet, context, claim);
    case DestroyedObjectsGameState::LABEL: return checkAs<DestroyedObjectsGameState>(packet, context, claim);
    case HumanInfo::LABEL: return checkAs<HumanInfo>(packet, context, claim);
    case MonsterActionRequest::LABEL: return checkAs<MonsterActionRequest>(packet, context, claim);
    case AddItemRequest::LABEL: return checkAs<AddItemRequest>(packet, context, claim);
    case AddItem::LABEL: return checkAs<AddItem>(packet, context, claim);
    case AddDeadItemsRequest::LABEL: return checkAs<AddDeadItemsRequest>(packet, context, claim);
    case AddDeadItems::LABEL: return checkAs<AddDeadItems>(packet, context, claim);
    case CharactersItems::LABEL: return checkAs<CharactersItems>(packet, context, claim);
    case GrabObjectRequest::LABEL: return checkAs<GrabObjectRequest>(packet, context, claim);
    case GrabObjectResponse::LABEL: return checkAs<GrabObjectResponse>(packet, context, claim);
    case ManipulateObjectRequest::LABEL: return checkAs<ManipulateObjectRequest>(packet, context, claim);
    case ReleaseObjectRequest::LABEL: return checkAs<ReleaseObjectRequest>(packet, context, claim);
    case ArmScareTrapRequest::LABEL: return checkAs<ArmScareTrapRequest>(packet, context, claim);
    case ArmScareTrap::LABEL: return checkAs<ArmScareTrap>(packet, context, claim);
    case TriggerScareTrap::LABEL: return checkAs<TriggerScareTrap>(packet, context, claim);
    case ResetScareTrapRequest::LABEL: return checkAs<ResetScareTrapRequest>(packet, context, claim);
    case ResetScareTrap::LABEL: return checkAs<ResetScareTrap>(packet, context, claim);
    case KillCharacterRequest::LABEL: return checkAs<KillCharacterRequest>(packet, context, claim);
    case KillCharacter::LABEL: return checkAs<KillCharacter>(packet, context, claim);
    case DeadCharacters::LABEL: return checkAs<DeadCharacters>(packet, context, claim);
    case SpawnStatueCloneRequest::LABEL: return checkAs<SpawnStatueCloneRequest>(packet, context, claim);
    case SpawnStatueClone::LABEL: return checkAs<SpawnStatueClone>(packet, context, claim);
    case SpawnStatueClones::LABEL: return checkAs<SpawnStatueClones>(packet, context, claim);
    case RemoveStatueClone::LABEL: return checkAs<RemoveStatueClone>(packet, context, claim);
    case StatueCloneLifeUpdate::LABEL: return checkAs<StatueCloneLifeUpdate>(packet, context, claim);
    case BlindMonsterHears::LABEL: return checkAs<BlindMonsterHears>(packet, context, claim);
    case BerserkerMonsterTeleport::LABEL: return checkAs<BerserkerMonsterTeleport>(packet, context, claim);
    case BerserkerMonsterTeleportRequest::LABEL:
        return checkAs<BerserkerMonsterTeleportRequest>(packet, context, claim);
    case VoiceChatChunk::LABEL: return checkAs<VoiceChatChunk>(packet, context, claim);
    case VoiceChatChunkVector::LABEL: return checkAs<VoiceChatChunkVector>(packet, context, claim);
    case KickPlayer::LABEL: return checkAs<KickPlayer>(packet, context, claim);
    case StartGame::LABEL: return checkAs<StartGame>(packet, context, claim);
    case EndGame::LABEL: return checkAs<EndGame>(packet, context, claim);
    case JoinAccepted::LABEL: return checkAs<JoinAccepted>(packet, context, claim);
    case PlayerId::LABEL: return checkAs<PlayerId>(packet, context, claim);
    case network::PingResponse::LABEL: return rebuilds<network::PingResponse>(packet);
    default: return false;
    }
}

bool checkRecord(const tolvek::Greetings& record, const CheckContext& context, int& claim)
{
    // The id goes to claim. The host takes any id here, a client only 0 to 4, and the name must
    // pass isPlayerName on both sides.
    claim = record.playerId;
    return isPlayerName(record.name) && (context.onHost || inRange(record.playerId, 0, MAX_PLAYER_ID));
}

// Five non-null rows, each with a name of at most 71 bytes and no control bytes, a character code
// of 0 to 9 and a spawn slot of 0 to 4. No survivor code may appear twice, and at most one code
// from 4 to 7 may appear.
bool checkRecord(const tolvek::PlayersState& record, const CheckContext& context, int&)
{
    if (record.players.size() != ROWS || !allNonNull(record.players))
        return false;
    std::set<int> survivors;
    int monsters = 0;
    for (const auto& row : record.players)
    {
        const int code = row->character;
        if (row->name.size() > ROW_NAME_BYTES || !noControlBytes(row->name) || !inRange(code, 0, 9) ||
            !inRange(row->spawnSlot, 0, 4))
            return false;
        if (isSurvivorType(code) && !survivors.insert(code).second)
            return false;
        monsters += inRange(code, 4, 7) ? 1 : 0;
    }
    // Dead survivors: up to four distinct survivor types.
    if (monsters > 1 || record.deadSurvivors.size() > 4 || !distinct(record.deadSurvivors))
        return false;
    for (int dead : record.deadSurvivors)
        if (!isSurvivorType(dead))
            return false;
    const int monsterType = record.monsterType;
    // monsterType must be 4 to 7 or 9, and lives -1 to 6.
    if (!(inRange(monsterType, 4, 7) || monsterType == 9) || !isLives(record.livesLeft))
        return false;
    // Outside a game, or without an own id in 0 to 4, the list passes as it stands.
    if (!context.facts.inGame() || !inRange(context.localPlayerId, 0, MAX_PLAYER_ID))
        return true;
    // In a game this copy's own survivor spawns at its slot's point.
    const tolvek::PlayerInfo& own = *record.players[context.localPlayerId];
    // Example: with three spawn points, an own survivor in slot 3 is refused while slots 0 to 2
    // pass.
    if (isSurvivorType(own.character))
        return inRange(own.spawnSlot, 0, 3) && own.spawnSlot < context.facts.spawnPointCount();
    // An own row with a code from 4 to 7 must sit in slot 4; any other code may use any slot.
    return !inRange(own.character, 4, 7) || own.spawnSlot == 4;
}

bool checkRecord(const tolvek::CharSelectionRequest& record, const CheckContext& context, int& claim)
{
    claim = record.playerId;
    const SessionFacts& facts = context.facts;
    const int code = record.character;
    // Codes 0 to 8 only, and in ALL_RANDOM mode only RANDOM_CHARACTER.
    if (!inRange(code, 0, 8))
        return false;
    if (facts.characterSelectionMode() == tolvek::ALL_RANDOM && code != tolvek::RANDOM_CHARACTER)
        return false;
    // Codes 4 to 7 map to allowedMonsters entries 0 to 3, so code 6 needs entry 2 allowed.
    if (inRange(code, 4, 7) && !facts.monsterAllowed(code - 4))
        return false;
    // Outside a game any allowed code passes; in a game the sender's row must still hold
    // RANDOM_CHARACTER.
    if (!facts.inGame())
        return true;
    // In a game only a player still to be placed chooses.
    if (facts.rowCharacter(context.sender) != tolvek::RANDOM_CHARACTER)
        return false;
    // In normal mode a dead survivor cannot be chosen again.
    if (facts.gameMode() == tolvek::NORMAL_MODE && facts.isDeadSurvivor(code))
        return false;
    // With nobody on the monster, a monster code must equal the listed monster type: with 5
    // listed, code 6 fails and code 5 passes. Survivor codes, and games with a monster player,
    // pass.
    return !(inRange(code, 4, 7) && facts.monsterPlayerIndex() == -1 && code != facts.listedMonsterType());
}

bool checkRecord(const tolvek::ChatMessage& record, const CheckContext& context, int&)
{
    const std::string& text = record.text;
    // Example: "#0088ffP1: #cccccchi" starts with a colour and has the separator at byte 9, giving
    // name "P1" and typed text "hi". A separator before byte 7 would overlap the colour, so it
    // fails.
    const std::size_t separator = text.find(CHAT_SEPARATOR);
    if (!startsWithColour(text) || separator == std::string::npos || separator < COLOUR_BYTES)
        return false;
    // Whole characters only; every length is counted in bytes.
    if (!tolvek::isValidUtf8(text))
        return false;
    // A client checks only the total: 7 + 71 + 9 + 200 = 287 bytes.
    if (!context.onHost)
        return text.size() <= COLOUR_BYTES + ROW_NAME_BYTES + 9 + CHAT_TEXT_BYTES;
    // A client's line: its colour, a name, the separator, then what was typed.
    const std::string name = text.substr(COLOUR_BYTES, separator - COLOUR_BYTES);
    const std::string typed = text.substr(separator + std::string(CHAT_SEPARATOR).size());
    // Because neither part may hold '#', the first separator found is the only one.
    return name.size() <= ROW_NAME_BYTES && name.find('#') == std::string::npos && noControlBytes(name) &&
           typed.size() <= CHAT_TEXT_BYTES && typed.find('#') == std::string::npos && noControlBytes(typed);
}

bool checkRecord(const tolvek::PlayersPingRequest&, const CheckContext& context, int&)
{
    // Refused while facts report a ping measurement pending.
    return !context.facts.pingMeasurementPending();
}

bool checkRecord(const tolvek::PlayersPing& record, const CheckContext&, int&)
{
    // One ping per row, each -1 or more.
    if (record.pings.size() != ROWS)
        return false;
    for (std::int32_t ping : record.pings)
        if (ping < -1)
            return false;
    return true;
}

bool checkRecord(const tolvek::GameSettings& record, const CheckContext& context, int&)
{
    // Stage ids must be distinct, in 0 to stageCount - 1, and no more numerous than the stages:
    // with 3 stages, {0, 2} passes and {3} fails.
    const int stages = context.facts.stageCount();
    if (static_cast<int>(record.allowedStages.size()) > stages || !distinct(record.allowedStages))
        return false;
    for (std::int32_t stage : record.allowedStages)
        if (!inRange(stage, 0, stages - 1))
            return false;
    const std::vector<bool>& monsters = record.allowedMonsters;
    // Exactly four monster flags, at least one of them true.
    if (monsters.size() != 4 || std::find(monsters.begin(), monsters.end(), true) == monsters.end())
        return false;
    // Each mode within its range, and 1 to 6 lives.
    return inRange(record.characterSelectionMode, 0, 1) && inRange(record.voiceChatMode, 0, 2) &&
           inRange(record.stageSelectionMode, 0, 1) && inRange(record.gameMode, 0, 1) &&
           inRange(record.lives, 1, 6);
}

bool checkRecord(const tolvek::StageInfo& record, const CheckContext& context, int&)
{
    const std::string& name = record.stageName;
    // A stage of the database, never a path.
    if (name.empty() || name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
        name.find("..") != std::string::npos || !noControlBytes(name))
        return false;
    // Underscores become spaces before the lookup, so "Old_Mill" is looked up as "Old Mill"; the
    // seed must be at least 1.
    std::string spaced = name;
    std::replace(spaced.begin(), spaced.end(), '_', ' ');
    return record.seed >= 1 && context.facts.stageId(spaced) != -1;
}

bool checkRecord(const tolvek::StageState& record, const CheckContext& context, int&)
{
    const SessionFacts& facts = context.facts;
    // No more objects than the stage has entities, each id once, each pose valid; an id this copy
    // knows must be movable, while an unknown one passes.
    if (!allNonNull(record.objects) || static_cast<int>(record.objects.size()) > facts.entityCount())
        return false;
    std::set<int> ids;
    for (const auto& object : record.objects)
        if (!ids.insert(object->id).second || !isObjectPose(*object) || !missingOr(facts, object->id, isMovable))
            return false;
    // Destroyed ids must be distinct, and any this copy knows must be destroyable.
    if (!distinct(record.destroyedObjects))
        return false;
    for (std::int32_t id : record.destroyedObjects)
        if (!missingOr(facts, id, isDestroyable))
            return false;
    return true;
}

bool checkRecord(const tolvek::StageStateRequest&, const CheckContext&, int&)
{
    // The record carries nothing to check.
    return true;
}

bool checkRecord(const tolvek::PlayerJoinedGame& record, const CheckContext& context, int& claim)
{
    claim = record.playerId;
    // Like Greetings without the name: the id goes to claim, and only a client limits it to 0 to
    // 4.
    return context.onHost || inRange(record.playerId, 0, MAX_PLAYER_ID);
}

bool checkRecord(const tolvek::CharactersGameState& record, const CheckContext& context, int&)
{
    // Up to four humans with distinct survivor types, plus a monster whose state is valid; a
    // record without a monster fails.
    if (record.humans.size() > 4 || !allNonNull(record.humans))
        return false;
    std::set<int> types;
    for (const auto& human : record.humans)
        if (!isHuman(*human) || !types.insert(human->type).second)
            return false;
    return record.monster && isMonsterState(record.monster->state, context.facts);
}

bool checkRecord(const tolvek::ObjectsGameState& record, const CheckContext&, int&)
{
    // Each object id appears once, each with a valid pose.
    if (!allNonNull(record.objects))
        return false;
    std::set<int> ids;
    for (const auto& object : record.objects)
        if (!ids.insert(object->id).second || !isObjectPose(*object))
            return false;
    return true;
}

bool checkRecord(const tolvek::DestroyedObjectsGameState& record, const CheckContext& context, int&)
{
    // The same test as StageState's destroyed list.
    if (!distinct(record.objectIds))
        return false;
    for (std::int32_t id : record.objectIds)
        if (!missingOr(context.facts, id, isDestroyable))
            return false;
    return true;
}

bool checkRecord(const tolvek::HumanInfo& record, const CheckContext&, int& claim)
{
    // The survivor type goes to claim.
    claim = record.type;
    return isHuman(record);
}

bool checkRecord(const tolvek::MonsterActionRequest& record, const CheckContext& context, int&)
{
    // Only a monster the computer or a remote player drives takes requests.
    const int controller = context.facts.monsterControllerKind();
    return (controller == 1 || controller == 2) && isMonsterState(record.state, context.facts);
}

bool checkRecord(const tolvek::AddItemRequest& record, const CheckContext& context, int& claim)
{
    // The taker goes to claim. The object must exist on this copy and be pickable, and the taker
    // must be within 1.5 + 2 = 3.5 units of it horizontally.
    claim = record.taker;
    const float pickReach = 1.5f;
    return isSurvivorType(record.taker) && maskIs(context.facts, record.objectId, isPickable) &&
           characterNearEntity(context.facts, record.taker, record.objectId, pickReach);
}

bool checkRecord(const tolvek::AddItem& record, const CheckContext& context, int&)
{
    // An object unknown on this copy passes; a known one must be pickable.
    return isSurvivorType(record.taker) && missingOr(context.facts, record.objectId, isPickable);
}

bool checkRecord(const tolvek::AddDeadItemsRequest& record, const CheckContext& context, int& claim)
{
    claim = record.taker;
    const float pickReach = 1.5f;
    int mask = 0;
    algebra::Vector3d body;
    // The body must be known on this copy with mask -1 and an id of at least 50, and the taker
    // must be within 3.5 units of its position.
    return isSurvivorType(record.taker) && record.bodyId >= FIRST_BODY_ID &&
           context.facts.bodyMask(record.bodyId, mask) && mask == -1 &&
           context.facts.bodyPosition(record.bodyId, body) && characterNear(context.facts, record.taker, body, pickReach);
}

bool checkRecord(const tolvek::AddDeadItems& record, const CheckContext&, int&)
{
    // Only the taker type and a body id of at least 50 are checked.
    return isSurvivorType(record.taker) && record.bodyId >= FIRST_BODY_ID;
}

bool checkRecord(const tolvek::CharactersItems& record, const CheckContext& context, int&)
{
    // Up to four entries, one per survivor owner, each with a valid item list.
    if (record.items.size() > 4 || !allNonNull(record.items))
        return false;
    std::set<int> owners;
    for (const auto& entry : record.items)
        if (!isSurvivorType(entry->owner) || !owners.insert(entry->owner).second ||
            !isItemList(entry->items, context.facts))
            return false;
    return true;
}

bool checkRecord(const tolvek::GrabObjectRequest& record, const CheckContext& context, int& claim)
{
    claim = record.grabber;
    const float grabReach = 2.0f;
    // The grabber, a code from 0 to 7, goes to claim. The object must exist on this copy and be
    // movable, and the grabber must be within 2 + 2 = 4 units of the grab point, not of the object
    // itself.
    return inRange(record.grabber, 0, 7) && maskIs(context.facts, record.objectId, isMovable) &&
           isPosition(record.point) &&
           characterNear(context.facts, record.grabber, record.point.toVector3d(), grabReach);
}

bool checkRecord(const tolvek::GrabObjectResponse& record, const CheckContext& context, int&)
{
    // Result 0 or 1; an object unknown on this copy passes.
    return inRange(record.result, 0, 1) && inRange(record.grabber, 0, 7) &&
           missingOr(context.facts, record.objectId, isMovable);
}

bool checkRecord(const tolvek::ManipulateObjectRequest& record, const CheckContext& context, int& claim)
{
    claim = record.grabber;
    const float grabReach = 2.0f;
    // Like a grab, but the object is not looked up.
    return inRange(record.grabber, 0, 7) && isPosition(record.point) &&
           characterNear(context.facts, record.grabber, record.point.toVector3d(), grabReach);
}

bool checkRecord(const tolvek::ReleaseObjectRequest& record, const CheckContext&, int& claim)
{
    claim = record.grabber;
    // Only the grabber's range is checked.
    return inRange(record.grabber, 0, 7);
}

bool checkRecord(const tolvek::ArmScareTrapRequest& record, const CheckContext& context, int&)
{
    const float pickReach = 1.5f;
    // The trap must be a scare trap on this copy, and the monster's character, looked up by its
    // kind, must be within 3.5 units of it.
    return context.facts.isScareTrap(record.trapId) &&
           characterNearEntity(context.facts, context.facts.monsterKind(), record.trapId, pickReach);
}

bool checkRecord(const tolvek::ArmScareTrap&, const CheckContext&, int&)
{
    return true;
}

bool checkRecord(const tolvek::TriggerScareTrap&, const CheckContext&, int&)
{
    return true;
}

bool checkRecord(const tolvek::ResetScareTrapRequest& record, const CheckContext&, int&)
{
    return isTrapReset(record.share, record.repeat, record.interval);
}

bool checkRecord(const tolvek::ResetScareTrap& record, const CheckContext&, int&)
{
    // The host's reset also needs a seed of at least 1.
    return record.seed >= 1 && isTrapReset(record.share, record.repeat, record.interval);
}

bool checkRecord(const tolvek::KillCharacterRequest& record, const CheckContext&, int&)
{
    return isVictim(record.victim);
}

bool checkRecord(const tolvek::KillCharacter& record, const CheckContext&, int&)
{
    // The result also needs lives from -1 to 6.
    return isVictim(record.victim) && isLives(record.lives);
}

bool checkRecord(const tolvek::DeadCharacters& record, const CheckContext& context, int&)
{
    // Up to 64 bodies, and lives -1 to 6.
    if (record.bodies.size() > MAX_BODIES || !allNonNull(record.bodies) || !isLives(record.lives))
        return false;
    // Bodies are numbered from 50 in the order they fell.
    std::set<int> ids;
    for (const auto& body : record.bodies)
    {
        // Each body is a survivor with a valid pose and an item list owned by that same survivor.
        if (!isSurvivorType(body->type) || !isPosition(body->position) || !isOrientation(body->orientation) ||
            !body->items || body->items->owner != body->type || !isItemList(body->items->items, context.facts))
            return false;
        const int offset = body->bodyId - FIRST_BODY_ID;
        // Ids must run from 50 to 50 + n - 1, each once, so n bodies use exactly those ids in any
        // order: three bodies need 50, 51 and 52.
        if (offset < 0 || offset >= static_cast<int>(record.bodies.size()) || !ids.insert(offset).second)
            return false;
    }
    return true;
}

bool checkRecord(const tolvek::SpawnStatueCloneRequest& record, const CheckContext& context, int&)
{
    // Clones appear one to four units from the statue.
    const float spawnReach = 4.0f;
    // Only while the monster is the statue, with the clone placed within 4 + 2 = 6 units of the
    // statue's position.
    return context.facts.monsterKind() == STATUE && isCloneData(0, record.position, record.orientation, record.pose) &&
           characterNear(context.facts, STATUE, record.position, spawnReach);
}

bool checkRecord(const tolvek::SpawnStatueClone& record, const CheckContext&, int&)
{
    return isCloneData(record.cloneId, record.position, record.orientation, record.pose);
}

bool checkRecord(const tolvek::SpawnStatueClones& record, const CheckContext&, int&)
{
    // Up to 17 clones, each id once.
    if (record.clones.size() > MAX_CLONES)
        return false;
    std::set<int> ids;
    for (const tolvek::StatueCloneData& clone : record.clones)
        if (!ids.insert(clone.cloneId).second ||
            !isCloneData(clone.cloneId, clone.position, clone.orientation, clone.pose))
            return false;
    return true;
}

bool checkRecord(const tolvek::RemoveStatueClone& record, const CheckContext&, int&)
{
    return record.cloneId >= 0;
}

bool checkRecord(const tolvek::StatueCloneLifeUpdate& record, const CheckContext&, int&)
{
    // Life must be above 0 and at most 10.
    return record.cloneId >= 0 && finiteIn(record.life, 0, MAX_CLONE_LIFE) && record.life > 0;
}

bool checkRecord(const tolvek::BlindMonsterHears& record, const CheckContext&, int&)
{
    // Up to four distinct survivor types.
    if (record.heard.size() > 4 || !distinct(record.heard))
        return false;
    for (int type : record.heard)
        if (!isSurvivorType(type))
            return false;
    return true;
}

bool checkRecord(const tolvek::BerserkerMonsterTeleport& record, const CheckContext& context, int&)
{
    const int firstTeleportPoint = 5;
    // Destinations run from point 5 to the last spawn point: with 8 points, 5 to 7 pass, and with
    // 5 or fewer none does. Energy lies in 0 to 8.
    return context.facts.monsterKind() == BERSERKER && finiteIn(record.energy, 0, BERSERKER_MAX_ENERGY) &&
           inRange(record.destination, firstTeleportPoint, context.facts.spawnPointCount() - 1);
}

// Passes while energy is above 1.0 - 0.1 = 0.9, so 0.95 passes and 0.9 does not.
bool checkRecord(const tolvek::BerserkerMonsterTeleportRequest&, const CheckContext& context, int&)
{
    // Every copy takes the host's meter, so the host's meter decides.
    return context.facts.monsterKind() == BERSERKER &&
           context.facts.monsterEnergy() > TELEPORT_COST - ENERGY_MARGIN;
}

bool checkRecord(const tolvek::VoiceChatChunk& record, const CheckContext& context, int& claim)
{
    claim = record.playerId;
    // The player id goes to claim; the chunk is refused whenever voice chat is disabled.
    return context.facts.voiceChatMode() != tolvek::VOICE_CHAT_DISABLED && isVoice(record);
}

bool checkRecord(const tolvek::VoiceChatChunkVector& record, const CheckContext&, int&)
{
    // Exactly one chunk per row, with chunk i naming player i.
    if (record.chunks.size() != ROWS || !allNonNull(record.chunks))
        return false;
    for (std::size_t i = 0; i < record.chunks.size(); ++i)
    {
        const tolvek::VoiceChatChunk& chunk = *record.chunks[i];
        if (chunk.playerId != static_cast<int>(i) || !chunk.chunk)
            return false;
        // A chunk with no data and no frames stands for silence and skips the pitch test; any
        // other chunk must pass isVoice.
        const bool silent = chunk.chunk->data.empty() && chunk.chunk->frameSizes.empty();
        if (!silent && !isVoice(chunk))
            return false;
    }
    return true;
}

bool checkRecord(const tolvek::KickPlayer& record, const CheckContext&, int&)
{
    return inRange(record.playerId, 0, MAX_PLAYER_ID);
}

bool checkRecord(const tolvek::StartGame&, const CheckContext&, int&)
{
    return true;
}

bool checkRecord(const tolvek::EndGame& record, const CheckContext&, int&)
{
    return inRange(record.result, 0, 2);
}

bool checkRecord(const JoinAccepted&, const CheckContext&, int&)
{
    return true;
}

bool checkRecord(const PlayerId& record, const CheckContext& context, int& claim)
{
    claim = record.playerId;
    // The id goes to claim; it must be 0 to 4 and not this copy's own.
    return inRange(record.playerId, 0, MAX_PLAYER_ID) && record.playerId != context.localPlayerId;
}

// The master server.

// A player's name as every copy shows it: no colour codes, no control bytes.
bool isPlayerName(const std::string& name)
{
    // From 1 to 64 bytes.
    return !name.empty() && name.size() <= NAME_BYTES && name.find('#') == std::string::npos &&
           noControlBytes(name);
}

// Labels that checkMasterPacket's default branch lets through on their label alone.
bool isMasterLabel(int label)
{
    static const std::set<int> labels = {500, 503, 506, 508, 510, 528, 530, 401, 404, 405, 409, 411, -5};
    return labels.count(label) != 0;
}

bool checkMasterPacket(const network::Packet& packet)
{
    switch (packet.label())
    {
    case game_network::ServerGreetings::LABEL:
    {
        auto greetings = boost::make_shared<game_network::ServerGreetings>();
        // The greeting text may hold up to 1024 bytes.
        return packet.buildInto(greetings) && greetings->text.size() <= MASTER_TEXT_BYTES;
    }
    case game_network::UserInfo::LABEL: return rebuilds<game_network::UserInfo>(packet);
    case game_network::ExternalIpAddress::LABEL: return rebuilds<game_network::ExternalIpAddress>(packet);
    case tolvek_network::JoinErrorResponse::LABEL: return rebuilds<tolvek_network::JoinErrorResponse>(packet);
    case HostInfo::LABEL:
    {
        auto info = boost::make_shared<HostInfo>();
        return packet.buildInto(info) && checkRecord(*info);
    }
    case JoinInfo::LABEL:
    {
        auto info = boost::make_shared<JoinInfo>();
        return packet.buildInto(info) && checkRecord(*info);
    }
    case RemovePlayer::LABEL:
    {
        auto removal = boost::make_shared<RemovePlayer>();
        return packet.buildInto(removal) && checkRecord(*removal);
    }
    case GameSessionList::LABEL:
    {
        auto list = boost::make_shared<GameSessionList>();
        return packet.buildInto(list) && checkRecord(*list);
    }
    default:
        // The account answers are checked where they are read.
        return isMasterLabel(packet.label());
    }
}

bool checkRecord(const HostInfo& record)
{
    // idToRemove is -1 or a player id, and every user entry is non-null.
    return (record.idToRemove == -1 || inRange(record.idToRemove, 0, MAX_PLAYER_ID)) && allNonNull(record.users);
}

bool checkRecord(const JoinInfo& record)
{
    // The removed id, if not -1, must differ from the joining player's own id.
    return inRange(record.playerId, 0, MAX_PLAYER_ID) &&
           (record.idToRemove == -1 || inRange(record.idToRemove, 0, MAX_PLAYER_ID)) &&
           record.idToRemove != record.playerId;
}

bool checkRecord(const RemovePlayer& record)
{
    return inRange(record.playerId, 0, MAX_PLAYER_ID);
}

// Up to 1000 non-null sessions, each with a non-negative id and names of at most 1024 bytes.
bool checkRecord(const GameSessionList& record)
{
    // Every row gets a ping: the list is bounded.
    if (record.size() > MAX_SESSIONS || !allNonNull(record))
        return false;
    for (const auto& session : record)
        if (session->sessionId < 0 || session->sessionName.size() > MASTER_TEXT_BYTES ||
            session->stageName.size() > MASTER_TEXT_BYTES)
            return false;
    return true;
}

} // namespace tolvek_network
