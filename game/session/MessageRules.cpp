/*
 * Holds the table that says, for each peer message label, whether the host accepts it from clients
 * and whether a client accepts it from the host, and under which claim, stage need and sending
 * limit. makeRules builds the table on the first call to messageRule, and a function-local static
 * map keeps it for the rest of the run. The from helper fills an accepted SideRule, and DROP, a
 * default SideRule, stands for a side that refuses the label.
 */
#include "game/session/MessageRules.h"

#include <map>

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
#include "game/protocol/PlayerId.h"
#include "game/protocol/PlayerJoinedGame.h"
#include "game/protocol/PlayersPing.h"
#include "game/protocol/PlayersPingRequest.h"
#include "game/protocol/PlayersState.h"
#include "game/protocol/ReleaseObjectRequest.h"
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

// Default-constructed, so accepted is false: a side given DROP turns the label away whatever its
// other fields hold.
const SideRule DROP;

// Builds an accepted side rule. The last argument means different things by limit: perSecond for
// RATE, the granting request's label for ONCE_PER_OWN_REQUEST, and nothing for the other limits,
// where both fields stay zero.
SideRule from(Claim claim, bool session = false, StageNeed stage = StageNeed::ANY, Limit limit = Limit::NONE,
              int amount = 0)
{
    SideRule rule;
    rule.accepted = true;
    rule.claim = claim;
    rule.session = session;
    rule.stage = stage;
    rule.limit = limit;
    // Example: from(none, false, STAGE, Limit::RATE, 5) gives perSecond 5 and grantedBy 0, while
    // ONCE_PER_OWN_REQUEST with StageStateRequest::LABEL gives grantedBy that label and perSecond
    // 0.
    if (limit == Limit::RATE)
        rule.perSecond = amount;
    else if (limit == Limit::ONCE_PER_OWN_REQUEST)
        rule.grantedBy = amount;
    return rule;
}

// Short name for the stage need that most in-game rows share.
const StageNeed STAGE = StageNeed::LOADED;
// Requests whose acceptance the host answers reliably to all: key presses and
// clicks come nowhere near ten a second, and the host's answer is multiplied.
const int PRESSES_PER_SECOND = 10;
// A monster's swing cools down for 0.75 s: three a second is more than twice that.
const int SWINGS_PER_SECOND = 3;

// The host's side of a request, and a client's side of a result.
std::map<int, MessageRule> makeRules()
{
    const Claim none = Claim::NONE;
    // Each row reads: label, the host's rule for it coming from a client, then a client's rule for
    // it coming from the host. For example, StageState is refused on the host, and a client takes
    // it only with the stage loaded and once for each StageStateRequest it sent. Greetings and
    // ChatMessage are accepted on both sides, each side under its own rule.
    const MessageRule rules[] = {
        {tolvek::Greetings::LABEL, from(Claim::SELF, false, StageNeed::ANY, Limit::ONCE_PER_ADMISSION), from(none)},
        {tolvek::PlayersState::LABEL, DROP, from(none)},
        {tolvek::CharSelectionRequest::LABEL,
         from(Claim::SELF, false, StageNeed::ANY, Limit::RATE, PRESSES_PER_SECOND), DROP},
        {tolvek::ChatMessage::LABEL, from(none, false, StageNeed::ANY, Limit::RATE, 5), from(none)},
        {tolvek::PlayersPingRequest::LABEL, from(none, true, STAGE, Limit::RATE, PRESSES_PER_SECOND), DROP},
        {tolvek::PlayersPing::LABEL, DROP, from(none, true)},
        {tolvek::GameSettings::LABEL, DROP, from(none)},
        {tolvek::StageInfo::LABEL, DROP, from(none, true, StageNeed::NOT_LOADED)},
        {tolvek::StageState::LABEL,
         DROP, from(none, false, STAGE, Limit::ONCE_PER_OWN_REQUEST, tolvek::StageStateRequest::LABEL)},
        {tolvek::StageStateRequest::LABEL, from(none, false, STAGE, Limit::ONCE_PER_STAGE_LOAD), DROP},
        {tolvek::PlayerJoinedGame::LABEL,
         from(Claim::SELF, false, STAGE, Limit::ONCE_PER_STAGE_LOAD), from(none, false, STAGE)},
        {tolvek::CharactersGameState::LABEL, DROP, from(none, false, STAGE)},
        {tolvek::ObjectsGameState::LABEL, DROP, from(none, false, STAGE)},
        {tolvek::DestroyedObjectsGameState::LABEL, DROP, from(none, false, STAGE)},
        {tolvek::HumanInfo::LABEL, from(Claim::ROW, false, STAGE, Limit::RATE, 60), DROP},
        {tolvek::MonsterActionRequest::LABEL, from(Claim::MONSTER, false, STAGE, Limit::RATE, 60), DROP},
        {tolvek::AddItemRequest::LABEL, from(Claim::OWNER, false, STAGE, Limit::RATE, PRESSES_PER_SECOND), DROP},
        {tolvek::AddItem::LABEL, DROP, from(none, false, STAGE)},
        {tolvek::AddDeadItemsRequest::LABEL, from(Claim::OWNER, false, STAGE, Limit::RATE, PRESSES_PER_SECOND), DROP},
        {tolvek::AddDeadItems::LABEL, DROP, from(none, false, STAGE)},
        {tolvek::CharactersItems::LABEL,
         DROP, from(none, false, STAGE, Limit::ONCE_PER_OWN_REQUEST, tolvek::PlayerJoinedGame::LABEL)},
        {tolvek::GrabObjectRequest::LABEL, from(Claim::OWNER, false, STAGE, Limit::RATE, PRESSES_PER_SECOND), DROP},
        {tolvek::GrabObjectResponse::LABEL, DROP, from(none, false, STAGE)},
        {tolvek::ManipulateObjectRequest::LABEL, from(Claim::OWNER, false, STAGE, Limit::RATE, 60), DROP},
        {tolvek::ReleaseObjectRequest::LABEL, from(Claim::OWNER, false, STAGE), DROP},
        {tolvek::ArmScareTrapRequest::LABEL, from(Claim::MONSTER, false, STAGE, Limit::RATE, PRESSES_PER_SECOND), DROP},
        {tolvek::ArmScareTrap::LABEL, DROP, from(none, false, STAGE)},
        {tolvek::TriggerScareTrap::LABEL, DROP, from(none, false, STAGE)},
        {tolvek::ResetScareTrapRequest::LABEL, from(Claim::MONSTER, false, STAGE, Limit::RATE, 2), DROP},
        {tolvek::ResetScareTrap::LABEL, DROP, from(none, false, STAGE)},
        {tolvek::KillCharacterRequest::LABEL, from(Claim::MONSTER, false, STAGE, Limit::RATE, SWINGS_PER_SECOND), DROP},
        {tolvek::KillCharacter::LABEL, DROP, from(none, false, STAGE)},
        {tolvek::DeadCharacters::LABEL,
         DROP, from(none, false, STAGE, Limit::ONCE_PER_OWN_REQUEST, tolvek::PlayerJoinedGame::LABEL)},
        {tolvek::SpawnStatueCloneRequest::LABEL, from(Claim::MONSTER, false, STAGE, Limit::TRAP_CREDIT), DROP},
        {tolvek::SpawnStatueClone::LABEL, DROP, from(none, true, STAGE)},
        {tolvek::SpawnStatueClones::LABEL,
         DROP, from(none, true, STAGE, Limit::ONCE_PER_OWN_REQUEST, tolvek::StageStateRequest::LABEL)},
        {tolvek::RemoveStatueClone::LABEL, DROP, from(none, true, STAGE)},
        {tolvek::StatueCloneLifeUpdate::LABEL, DROP, from(none, true, STAGE)},
        {tolvek::BlindMonsterHears::LABEL, DROP, from(none, false, STAGE)},
        {tolvek::BerserkerMonsterTeleport::LABEL, DROP, from(none, false, STAGE)},
        {tolvek::BerserkerMonsterTeleportRequest::LABEL,
         from(Claim::MONSTER, false, STAGE, Limit::RATE, PRESSES_PER_SECOND), DROP},
        {tolvek::VoiceChatChunk::LABEL, from(Claim::SELF, true, StageNeed::ANY, Limit::RATE, 100), DROP},
        {tolvek::VoiceChatChunkVector::LABEL, DROP, from(none, true)},
        {tolvek::KickPlayer::LABEL, DROP, from(none, true)},
        {tolvek::StartGame::LABEL, DROP, from(none, false, STAGE)},
        {tolvek::EndGame::LABEL, DROP, from(none, false, STAGE)},
        {JoinAccepted::LABEL, DROP, from(none, true)},
        {PlayerId::LABEL, from(Claim::SELF, true), DROP},
        // Ping answers: the players' statistics on the host, the session browser anywhere.
        {network::PingResponse::LABEL, from(none), from(none)},
    };
    // Keyed by label; emplace keeps the first row if a label appears twice, so a later duplicate
    // row is ignored.
    std::map<int, MessageRule> table;
    for (const MessageRule& rule : rules)
        table.emplace(rule.label, rule);
    return table;
}

} // namespace

const MessageRule* messageRule(int label)
{
    // Built once, on first use; the language guarantees a single initialisation of the static.
    static const std::map<int, MessageRule> rules = makeRules();
    auto found = rules.find(label);
    // The pointer goes into the static map, so it stays valid for the rest of the program; a label
    // with no row gets null.
    return found == rules.end() ? nullptr : &found->second;
}

} // namespace tolvek_network
