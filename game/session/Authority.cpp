/*
 * Judges a packet by steps in a fixed order: a known label, a side that accepts it from a known
 * sender, the session, the stage, the values, the sender's claim and the limit. The first step
 * that fails counts one drop under that label and reason. The facts pointer, clock, credits,
 * per-load marks, rate buckets and drop counts share one mutex. Credits come from noteSentToHost,
 * noteAdmitted and accepted trap-arming requests on the host, and withinLimit spends them. reset
 * clears every map except the drop counts.
 */
#include "game/session/Authority.h"

#include <algorithm>
#include <chrono>
#include <iterator>

#include <boost/make_shared.hpp>

#include "engine/network/network/PingResponse.h"
#include "game/protocol/CharacterType.h"
#include "game/session/RecordChecks.h"

namespace tolvek_network
{

namespace
{

using tolvek::isSurvivorType;
using tolvek::isMonsterType;

// On the host, each accepted request with this label earns its sender one credit toward the clone
// request below.
const int ARM_SCARE_TRAP_REQUEST = 28;
const int SPAWN_STATUE_CLONE_REQUEST = 36;
// A clone costs two traps armed at the same player's request.
const int TRAPS_PER_CLONE = 2;
// noteSentToHost and noteAdmitted scan every label from 0 to this one for rules.
const int HIGHEST_GAME_LABEL = 48;

double steadySeconds()
{
    // A steady clock, unmoved when the wall clock is set.
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

} // namespace

// Default facts give the plain answers until setFacts supplies real ones.
Authority::Authority() : facts(boost::make_shared<SessionFacts>()), clock(steadySeconds) {}

void Authority::setFacts(boost::shared_ptr<const SessionFacts> newFacts)
{
    std::lock_guard<std::mutex> lock(mutex);
    // Null becomes default facts, so judge never dereferences a null pointer.
    facts = newFacts ? newFacts : boost::make_shared<SessionFacts>();
}

void Authority::setClock(Clock newClock)
{
    std::lock_guard<std::mutex> lock(mutex);
    clock = newClock;
}

bool Authority::judge(const network::UdpPacket& packet, const Sender& sender, const Standing& standing,
                      bool senderKnown)
{
    const int label = packet.label();
    const MessageRule* rule = messageRule(label);
    if (!rule)
        return drop(label, DropReason::UNKNOWN_LABEL);
    // The rules differ by whether this copy hosts.
    const SideRule& side = standing.isHost ? rule->onHost : rule->onClient;
    if (!side.accepted || !senderKnown)
        return drop(label, DropReason::WRONG_SENDER);
    // Outside a session only the session browser's ping answers get this far.
    if (!standing.inSession && (side.session || label != network::PingResponse::LABEL))
        return drop(label, DropReason::OUTSIDE_SESSION);

    // The pointer is copied under the lock and queried without it; the copy keeps the facts alive
    // even if setFacts swaps them meanwhile.
    boost::shared_ptr<const SessionFacts> known;
    {
        std::lock_guard<std::mutex> lock(mutex);
        known = facts;
    }
    // A message that needs no stage still passes while an ending stage is loaded.
    if ((side.stage == StageNeed::LOADED && !known->stageLoaded()) ||
        (side.stage == StageNeed::NOT_LOADED && known->stageLoaded() && !known->stageEnding()))
        return drop(label, DropReason::STAGE);

    const CheckContext context{*known, standing.isHost, sender.playerId, standing.localPlayerId};
    // Stays NO_PLAYER unless checkPacket sets it to what the message names.
    int claimed = Sender::NO_PLAYER;
    if (!checkPacket(packet, context, claimed))
        return drop(label, DropReason::BAD_VALUES);
    if (!claimHolds(side.claim, claimed, sender.playerId, *known))
        return drop(label, DropReason::NOT_OWNER);

    // Held until the end, so the limit check and any credit change happen together.
    std::lock_guard<std::mutex> lock(mutex);
    if (!withinLimit(*rule, side, sender.playerId, *known))
    {
        // Counted here instead of through drop, which takes the non-recursive mutex already held.
        // Any limit other than RATE counts as REPEAT.
        ++drops[Key(label, static_cast<int>(side.limit == Limit::RATE ? DropReason::RATE : DropReason::REPEAT))];
        return false;
    }
    // Counted only once accepted. Three arms give 3 credits; one clone takes 2 and leaves 1.
    if (standing.isHost && label == ARM_SCARE_TRAP_REQUEST)
        ++credits[Key(SPAWN_STATUE_CLONE_REQUEST, sender.playerId)];
    return true;
}

bool Authority::claimHolds(Claim claim, int claimed, int sender, const SessionFacts& known) const
{
    switch (claim)
    {
    case Claim::NONE:
        return true;
    case Claim::SELF:
        return claimed == sender;
    case Claim::OWNER:
        // The sender's row must hold the claimed character, and that character must still be
        // playing: a living survivor, or the current monster kind.
        if (known.rowCharacter(sender) != claimed)
            return false;
        if (isSurvivorType(claimed))
            return known.survivorAlive(claimed);
        return isMonsterType(claimed) && known.monsterKind() == claimed;
    case Claim::MONSTER:
        // -1 means no monster kind is set yet.
        return known.monsterPlayerIndex() == sender && isMonsterType(known.rowCharacter(sender)) &&
               known.monsterKind() != -1;
    case Claim::ROW:
        // Normal mode (0) keeps the dead out; the life mode brings them back.
        return isSurvivorType(claimed) && known.rowCharacter(sender) == claimed &&
               (known.gameMode() != 0 || !known.isDeadSurvivor(claimed));
    }
    // Any claim value outside the listed cases is refused.
    return false;
}

bool Authority::withinLimit(const MessageRule& rule, const SideRule& side, int sender, const SessionFacts& known)
{
    const Key key(rule.label, sender);
    switch (side.limit)
    {
    case Limit::NONE:
        return true;
    case Limit::RATE:
        return takeRate(key, side.perSecond);
    case Limit::ONCE_PER_STAGE_LOAD:
    {
        // The load count is recorded at each acceptance. A second message during load 3 is
        // refused; after a reload the count is 4 and it passes again.
        auto found = stageLoads.find(key);
        if (found != stageLoads.end() && found->second == known.stageLoadCount())
            return false;
        stageLoads[key] = known.stageLoadCount();
        return true;
    }
    case Limit::ONCE_PER_OWN_REQUEST:
    case Limit::ONCE_PER_ADMISSION:
    {
        // A missing credit is created as 0 and refused. Success sets the credit to 0, so several
        // grants still allow one message.
        int& credit = credits[key];
        if (credit <= 0)
            return false;
        credit = 0;
        return true;
    }
    case Limit::TRAP_CREDIT:
    {
        int& credit = credits[key];
        if (credit < TRAPS_PER_CLONE)
            return false;
        credit -= TRAPS_PER_CLONE;
        return true;
    }
    }
    return false;
}

bool Authority::takeRate(const Key& key, int perSecond)
{
    // Token bucket: it starts full at perSecond and refills at perSecond a second up to that cap.
    // With 4: four at once pass, the fifth fails, and 0.25 s later one more passes. With 0,
    // nothing ever passes.
    const double now = clock();
    auto found = buckets.find(key);
    if (found == buckets.end())
        found = buckets.emplace(key, Bucket{static_cast<double>(perSecond), now}).first;
    Bucket& bucket = found->second;
    bucket.tokens = std::min<double>(perSecond, bucket.tokens + (now - bucket.time) * perSecond);
    bucket.time = now;
    if (bucket.tokens < 1.0)
        return false;
    bucket.tokens -= 1.0;
    return true;
}

void Authority::noteSentToHost(int label)
{
    std::lock_guard<std::mutex> lock(mutex);
    // Each answer label whose client rule is granted by the sent label gets one credit under
    // NO_PLAYER, so it matches only an answer whose sender id is NO_PLAYER.
    for (int answer = 0; answer <= HIGHEST_GAME_LABEL; ++answer)
        if (const MessageRule* rule = messageRule(answer))
            if (rule->onClient.limit == Limit::ONCE_PER_OWN_REQUEST && rule->onClient.grantedBy == label)
                credits[Key(answer, Sender::NO_PLAYER)] = 1;
}

void Authority::noteAdmitted(int playerId)
{
    std::lock_guard<std::mutex> lock(mutex);
    // Each admitted player gets one credit for every label the host allows once per admission.
    for (int label = 0; label <= HIGHEST_GAME_LABEL; ++label)
        if (const MessageRule* rule = messageRule(label))
            if (rule->onHost.limit == Limit::ONCE_PER_ADMISSION)
                credits[Key(label, playerId)] = 1;
}

void Authority::noteRemoved(int playerId)
{
    std::lock_guard<std::mutex> lock(mutex);
    // Only the per-load marks are erased; that player's credits and rate buckets stay.
    for (auto entry = stageLoads.begin(); entry != stageLoads.end();)
        entry = entry->first.second == playerId ? stageLoads.erase(entry) : std::next(entry);
}

void Authority::reset()
{
    std::lock_guard<std::mutex> lock(mutex);
    // The drop counts survive a reset.
    credits.clear();
    stageLoads.clear();
    buckets.clear();
}

bool Authority::drop(int label, DropReason reason)
{
    // countDrop takes the mutex, so this must not be called while it is held.
    countDrop(label, reason);
    return false;
}

void Authority::countDrop(int label, DropReason reason)
{
    std::lock_guard<std::mutex> lock(mutex);
    ++drops[Key(label, static_cast<int>(reason))];
}

int Authority::dropCount(int label, DropReason reason) const
{
    std::lock_guard<std::mutex> lock(mutex);
    auto found = drops.find(Key(label, static_cast<int>(reason)));
    return found == drops.end() ? 0 : found->second;
}

int Authority::totalDrops() const
{
    std::lock_guard<std::mutex> lock(mutex);
    int total = 0;
    // Observer failures are counted but left out of the total.
    for (const auto& entry : drops)
        if (entry.first.second != static_cast<int>(DropReason::OBSERVER_FAILED))
            total += entry.second;
    return total;
}

} // namespace tolvek_network
