#include "game/session/MessageRules.h"

#include <map>

namespace tolvek_network
{

namespace
{

const SideRule DROP;

SideRule from(Claim claim, bool session = false, StageNeed stage = StageNeed::ANY, Limit limit = Limit::NONE,
              int amount = 0)
{
    SideRule rule;
    rule.accepted = true;
    rule.claim = claim;
    rule.session = session;
    rule.stage = stage;
    rule.limit = limit;
    if (limit == Limit::RATE)
        rule.perSecond = amount;
    else if (limit == Limit::ONCE_PER_OWN_REQUEST)
        rule.grantedBy = amount;
    return rule;
}

const StageNeed STAGE = StageNeed::LOADED;
// Requests whose acceptance the host answers reliably to all: key presses and
// clicks come nowhere near ten a second, and the host's answer is multiplied.
const int PRESSES_PER_SECOND = 10;
// A monster's swing cools down for 0.75 s: three a second is more than twice that.
const int SWINGS_PER_SECOND = 3;
const int STAGE_STATE_REQUEST = 11;
const int PLAYER_JOINED_GAME = 12;

// The host's side of a request, and a client's side of a result.
std::map<int, MessageRule> makeRules()
{
    const Claim none = Claim::NONE;
    const MessageRule rules[] = {
        {0, from(Claim::SELF, false, StageNeed::ANY, Limit::ONCE_PER_ADMISSION), from(none)},
        {1, DROP, from(none)},
        {3, from(Claim::SELF, false, StageNeed::ANY, Limit::RATE, PRESSES_PER_SECOND), DROP},
        {4, from(none, false, StageNeed::ANY, Limit::RATE, 5), from(none)},
        {5, from(none, true, STAGE, Limit::RATE, PRESSES_PER_SECOND), DROP},
        {6, DROP, from(none, true)},
        {7, DROP, from(none)},
        {9, DROP, from(none, true, StageNeed::NOT_LOADED)},
        {10, DROP, from(none, false, STAGE, Limit::ONCE_PER_OWN_REQUEST, STAGE_STATE_REQUEST)},
        {11, from(none, false, STAGE, Limit::ONCE_PER_STAGE_LOAD), DROP},
        {12, from(Claim::SELF, false, STAGE, Limit::ONCE_PER_STAGE_LOAD), from(none, false, STAGE)},
        {13, DROP, from(none, false, STAGE)},
        {14, DROP, from(none, false, STAGE)},
        {15, DROP, from(none, false, STAGE)},
        {17, from(Claim::ROW, false, STAGE, Limit::RATE, 60), DROP},
        {18, from(Claim::MONSTER, false, STAGE, Limit::RATE, 60), DROP},
        {19, from(Claim::OWNER, false, STAGE, Limit::RATE, PRESSES_PER_SECOND), DROP},
        {20, DROP, from(none, false, STAGE)},
        {21, from(Claim::OWNER, false, STAGE, Limit::RATE, PRESSES_PER_SECOND), DROP},
        {22, DROP, from(none, false, STAGE)},
        {23, DROP, from(none, false, STAGE, Limit::ONCE_PER_OWN_REQUEST, PLAYER_JOINED_GAME)},
        {24, from(Claim::OWNER, false, STAGE, Limit::RATE, PRESSES_PER_SECOND), DROP},
        {25, DROP, from(none, false, STAGE)},
        {26, from(Claim::OWNER, false, STAGE, Limit::RATE, 60), DROP},
        {27, from(Claim::OWNER, false, STAGE), DROP},
        {28, from(Claim::MONSTER, false, STAGE, Limit::RATE, PRESSES_PER_SECOND), DROP},
        {29, DROP, from(none, false, STAGE)},
        {30, DROP, from(none, false, STAGE)},
        {31, from(Claim::MONSTER, false, STAGE, Limit::RATE, 2), DROP},
        {32, DROP, from(none, false, STAGE)},
        {33, from(Claim::MONSTER, false, STAGE, Limit::RATE, SWINGS_PER_SECOND), DROP},
        {34, DROP, from(none, false, STAGE)},
        {35, DROP, from(none, false, STAGE, Limit::ONCE_PER_OWN_REQUEST, PLAYER_JOINED_GAME)},
        {36, from(Claim::MONSTER, false, STAGE, Limit::TRAP_CREDIT), DROP},
        {37, DROP, from(none, true, STAGE)},
        {38, DROP, from(none, true, STAGE, Limit::ONCE_PER_OWN_REQUEST, STAGE_STATE_REQUEST)},
        {39, DROP, from(none, true, STAGE)},
        {40, DROP, from(none, true, STAGE)},
        {41, DROP, from(none, false, STAGE)},
        {42, DROP, from(none, false, STAGE)},
        {43, from(Claim::MONSTER, false, STAGE, Limit::RATE, PRESSES_PER_SECOND), DROP},
        {44, from(Claim::SELF, true, StageNeed::ANY, Limit::RATE, 100), DROP},
        {45, DROP, from(none, true)},
        {46, DROP, from(none, true)},
        {47, DROP, from(none, false, STAGE)},
        {48, DROP, from(none, false, STAGE)},
        {406, DROP, from(none, true)},
        {410, from(Claim::SELF, true), DROP},
        // Ping answers: the players' statistics on the host, the session browser anywhere.
        {-6, from(none), from(none)},
    };
    std::map<int, MessageRule> table;
    for (const MessageRule& rule : rules)
        table.emplace(rule.label, rule);
    return table;
}

} // namespace

const MessageRule* messageRule(int label)
{
    static const std::map<int, MessageRule> rules = makeRules();
    auto found = rules.find(label);
    return found == rules.end() ? nullptr : &found->second;
}

} // namespace tolvek_network
