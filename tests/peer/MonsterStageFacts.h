#pragma once

#include <boost/make_shared.hpp>
#include <boost/shared_ptr.hpp>

#include "harness/FakeSessionFacts.h"

namespace peer_facts
{

// A stage in play with the monster of that kind in the hands of one player;
// every other row holds the character otherRows.
inline boost::shared_ptr<harness::FakeSessionFacts> monsterStageFacts(int kind, int monsterPlayer, int otherRows)
{
    auto facts = boost::make_shared<harness::FakeSessionFacts>();
    facts->stage = true;
    facts->loads = 1;
    facts->game = true;
    facts->rows = {{monsterPlayer, kind}};
    facts->otherRows = otherRows;
    facts->monsterPlayer = monsterPlayer;
    facts->listedMonster = kind;
    facts->monster = kind;
    return facts;
}

} // namespace peer_facts
