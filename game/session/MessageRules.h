#pragma once

namespace tolvek_network
{

// Who may send a message, beyond its coming from the host (to a client) or
// from an admitted peer (to the host).
enum class Claim
{
    NONE,
    // The player id the message names is the sender's own.
    SELF,
    // The character type it names is the sender's, and in play.
    OWNER,
    // The sender plays the monster, and the monster is in play.
    MONSTER,
    // The survivor type it names is the sender's row's, and not dead in normal mode.
    ROW
};

enum class StageNeed
{
    ANY,
    LOADED,
    // Or loaded while its game is over, so the next one can be kept.
    NOT_LOADED
};

// How often one sender may send it.
enum class Limit
{
    NONE,
    // At most perSecond a second.
    RATE,
    // Once for each stage load.
    ONCE_PER_STAGE_LOAD,
    // Once after each request of label `grantedBy` that this copy sent to the host.
    ONCE_PER_OWN_REQUEST,
    // Once after each admission of the sender.
    ONCE_PER_ADMISSION,
    // One for each two trap requests of the same sender accepted before.
    TRAP_CREDIT
};

// The rule for one message on one side: the host judges what clients send,
// a client what the host sends.
struct SideRule
{
    bool accepted = false;
    Claim claim = Claim::NONE;
    bool session = false;
    StageNeed stage = StageNeed::ANY;
    Limit limit = Limit::NONE;
    int perSecond = 0;
    int grantedBy = 0;
};

struct MessageRule
{
    int label;
    SideRule onHost;
    SideRule onClient;
};

// The rule of a label peers may send; null for every other label.
const MessageRule* messageRule(int label);

} // namespace tolvek_network
