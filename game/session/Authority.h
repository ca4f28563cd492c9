#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <utility>

#include <boost/shared_ptr.hpp>

#include "engine/network/network/UdpPacket.h"
#include "game/session/MessageRules.h"
#include "game/session/Sender.h"
#include "game/session/SessionFacts.h"

namespace tolvek_network
{

// Why a packet was dropped before any observer saw it.
enum class DropReason
{
    UNKNOWN_LABEL,
    WRONG_SENDER,
    NOT_ADMITTED,
    OUTSIDE_SESSION,
    STAGE,
    BAD_VALUES,
    NOT_OWNER,
    REPEAT,
    RATE,
    // Not a drop: an observer threw while handling an accepted packet.
    OBSERVER_FAILED
};

// Where this copy stands when it judges a packet.
struct Standing
{
    bool inSession = false;
    bool isHost = false;
    int localPlayerId = -1;
};

// Judges each delivered peer packet by the message rules: the side that may
// send it, the sender's claim on what it names, the stage, how often, and the
// values of a fresh rebuild. Counts every drop by label and reason. Safe from
// any thread.
class Authority
{
public:
    typedef std::function<double()> Clock;

    Authority();

    void setFacts(boost::shared_ptr<const SessionFacts> newFacts);
    // Seconds from any fixed start.
    void setClock(Clock newClock);

    // True when every observer may see the packet. The sender's address was
    // matched when the packet arrived; senderKnown says it still matches.
    bool judge(const network::UdpPacket& packet, const Sender& sender, const Standing& standing,
               bool senderKnown);

    // This copy sent a message of that label to its host.
    void noteSentToHost(int label);
    // The host answered that player's id with its acceptance.
    void noteAdmitted(int playerId);
    // That player left the session: whoever takes the row next, the same
    // player coming back or a newcomer, joins the running stage afresh.
    void noteRemoved(int playerId);
    // Credits and rates start afresh, as at a new session.
    void reset();

    void countDrop(int label, DropReason reason);
    int dropCount(int label, DropReason reason) const;
    int totalDrops() const;

private:
    typedef std::pair<int, int> Key; // label, sender

    bool drop(int label, DropReason reason);
    bool claimHolds(Claim claim, int claimed, int sender, const SessionFacts& facts) const;
    // With the mutex held.
    bool withinLimit(const MessageRule& rule, const SideRule& side, int sender, const SessionFacts& facts);
    bool takeRate(const Key& key, int perSecond);

    mutable std::mutex mutex;
    boost::shared_ptr<const SessionFacts> facts;
    Clock clock;
    std::map<Key, int> credits;
    std::map<Key, int> stageLoads;
    struct Bucket
    {
        double tokens;
        double time;
    };
    std::map<Key, Bucket> buckets;
    std::map<Key, int> drops;
};

} // namespace tolvek_network
