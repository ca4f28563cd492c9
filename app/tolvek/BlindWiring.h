#pragma once

#include <boost/shared_ptr.hpp>

namespace tolvek
{

class BlindMonsterHearingSystem;
struct MonsterKindParts;

// The Blind is built as its own class and its player gets the local set-up;
// its hearing is made here and registered by the caller.
boost::shared_ptr<BlindMonsterHearingSystem> wireBlind(const MonsterKindParts& parts);

} // namespace tolvek
