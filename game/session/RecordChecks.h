#pragma once

// The values each message may carry, checked on a fresh rebuild before any
// observer sees it: ranges, finite numbers, no null records, distinct ids,
// and what the game's state says of the ids named. Each check also hands back
// the player id or character type the message names, for the sender rules.

#include "engine/network/network/Packet.h"
#include "game/session/SessionFacts.h"

namespace game_network
{
class UserInfo;
}

namespace tolvek
{
class AddDeadItems;
class AddDeadItemsRequest;
class AddItem;
class AddItemRequest;
class ArmScareTrap;
class ArmScareTrapRequest;
class BerserkerMonsterTeleport;
class BerserkerMonsterTeleportRequest;
class BlindMonsterHears;
class CharSelectionRequest;
class CharactersGameState;
class CharactersItems;
class ChatMessage;
class DeadCharacters;
class DestroyedObjectsGameState;
class EndGame;
class GameSettings;
class GrabObjectRequest;
class GrabObjectResponse;
class Greetings;
class HumanInfo;
class KickPlayer;
class KillCharacter;
class KillCharacterRequest;
class ManipulateObjectRequest;
class MonsterActionRequest;
class ObjectsGameState;
class PlayerJoinedGame;
class PlayersPing;
class PlayersPingRequest;
class PlayersState;
class ReleaseObjectRequest;
class RemoveStatueClone;
class ResetScareTrap;
class ResetScareTrapRequest;
class SpawnStatueClone;
class SpawnStatueCloneRequest;
class SpawnStatueClones;
class StageInfo;
class StageState;
class StageStateRequest;
class StartGame;
class StatueCloneLifeUpdate;
class TriggerScareTrap;
class VoiceChatChunk;
class VoiceChatChunkVector;
} // namespace tolvek

namespace tolvek_network
{
class GameSessionList;
class HostInfo;
class JoinAccepted;
class JoinInfo;
class PlayerId;
class RemovePlayer;

// What a check may read besides the record.
struct CheckContext
{
    const SessionFacts& facts;
    bool onHost;
    // The sender's player id on the host; -1 on a client.
    int sender;
    int localPlayerId;
};

// Rebuilds a peer packet into a fresh record of its label and checks it;
// false for a label no peer may send.
bool checkPacket(const network::Packet& packet, const CheckContext& context, int& claim);

// Peer messages. claim := the player id or character type named, else unchanged.
bool checkRecord(const tolvek::Greetings& record, const CheckContext& context, int& claim);
bool checkRecord(const tolvek::PlayersState& record, const CheckContext& context, int& claim);
bool checkRecord(const tolvek::CharSelectionRequest& record, const CheckContext& context, int& claim);
bool checkRecord(const tolvek::ChatMessage& record, const CheckContext& context, int& claim);
bool checkRecord(const tolvek::PlayersPingRequest& record, const CheckContext& context, int& claim);
bool checkRecord(const tolvek::PlayersPing& record, const CheckContext& context, int& claim);
bool checkRecord(const tolvek::GameSettings& record, const CheckContext& context, int& claim);
bool checkRecord(const tolvek::StageInfo& record, const CheckContext& context, int& claim);
bool checkRecord(const tolvek::StageState& record, const CheckContext& context, int& claim);
bool checkRecord(const tolvek::StageStateRequest& record, const CheckContext& context, int& claim);
bool checkRecord(const tolvek::PlayerJoinedGame& record, const CheckContext& context, int& claim);
bool checkRecord(const tolvek::CharactersGameState& record, const CheckContext& context, int& claim);
bool checkRecord(const tolvek::ObjectsGameState& record, const CheckContext& context, int& claim);
bool checkRecord(const tolvek::DestroyedObjectsGameState& record, const CheckContext& context, int& claim);
bool checkRecord(const tolvek::HumanInfo& record, const CheckContext& context, int& claim);
bool checkRecord(const tolvek::MonsterActionRequest& record, const CheckContext& context, int& claim);
bool checkRecord(const tolvek::AddItemRequest& record, const CheckContext& context, int& claim);
bool checkRecord(const tolvek::AddItem& record, const CheckContext& context, int& claim);
bool checkRecord(const tolvek::AddDeadItemsRequest& record, const CheckContext& context, int& claim);
bool checkRecord(const tolvek::AddDeadItems& record, const CheckContext& context, int& claim);
bool checkRecord(const tolvek::CharactersItems& record, const CheckContext& context, int& claim);
bool checkRecord(const tolvek::GrabObjectRequest& record, const CheckContext& context, int& claim);
bool checkRecord(const tolvek::GrabObjectResponse& record, const CheckContext& context, int& claim);
bool checkRecord(const tolvek::ManipulateObjectRequest& record, const CheckContext& context, int& claim);
bool checkRecord(const tolvek::ReleaseObjectRequest& record, const CheckContext& context, int& claim);
bool checkRecord(const tolvek::ArmScareTrapRequest& record, const CheckContext& context, int& claim);
bool checkRecord(const tolvek::ArmScareTrap& record, const CheckContext& context, int& claim);
bool checkRecord(const tolvek::TriggerScareTrap& record, const CheckContext& context, int& claim);
bool checkRecord(const tolvek::ResetScareTrapRequest& record, const CheckContext& context, int& claim);
bool checkRecord(const tolvek::ResetScareTrap& record, const CheckContext& context, int& claim);
bool checkRecord(const tolvek::KillCharacterRequest& record, const CheckContext& context, int& claim);
bool checkRecord(const tolvek::KillCharacter& record, const CheckContext& context, int& claim);
bool checkRecord(const tolvek::DeadCharacters& record, const CheckContext& context, int& claim);
bool checkRecord(const tolvek::SpawnStatueCloneRequest& record, const CheckContext& context, int& claim);
bool checkRecord(const tolvek::SpawnStatueClone& record, const CheckContext& context, int& claim);
bool checkRecord(const tolvek::SpawnStatueClones& record, const CheckContext& context, int& claim);
bool checkRecord(const tolvek::RemoveStatueClone& record, const CheckContext& context, int& claim);
bool checkRecord(const tolvek::StatueCloneLifeUpdate& record, const CheckContext& context, int& claim);
bool checkRecord(const tolvek::BlindMonsterHears& record, const CheckContext& context, int& claim);
bool checkRecord(const tolvek::BerserkerMonsterTeleport& record, const CheckContext& context, int& claim);
bool checkRecord(const tolvek::BerserkerMonsterTeleportRequest& record, const CheckContext& context, int& claim);
bool checkRecord(const tolvek::VoiceChatChunk& record, const CheckContext& context, int& claim);
bool checkRecord(const tolvek::VoiceChatChunkVector& record, const CheckContext& context, int& claim);
bool checkRecord(const tolvek::KickPlayer& record, const CheckContext& context, int& claim);
bool checkRecord(const tolvek::StartGame& record, const CheckContext& context, int& claim);
bool checkRecord(const tolvek::EndGame& record, const CheckContext& context, int& claim);
bool checkRecord(const JoinAccepted& record, const CheckContext& context, int& claim);
bool checkRecord(const PlayerId& record, const CheckContext& context, int& claim);

// The master server's messages: only the labels it sends, and their values.
bool isMasterLabel(int label);
// The rule of a greeting's name, which a logged-in account's name must keep.
bool isPlayerName(const std::string& name);
// Rebuilds and checks a master packet; true for a master label with no record here.
bool checkMasterPacket(const network::Packet& packet);
bool checkRecord(const HostInfo& record);
bool checkRecord(const JoinInfo& record);
bool checkRecord(const RemovePlayer& record);
bool checkRecord(const GameSessionList& record);

} // namespace tolvek_network
