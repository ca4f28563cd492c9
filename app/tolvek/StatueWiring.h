#pragma once

#include <boost/shared_ptr.hpp>

namespace tolvek
{

class StatueClonesSystem;
struct MonsterKindParts;

// The Statue is built as its own class with its clones and this copy's views
// and sounds, and gets its player's, the computer's and a remote player's
// controllers; its clones are made here and registered by the caller.
boost::shared_ptr<StatueClonesSystem> wireStatue(const MonsterKindParts& parts);

} // namespace tolvek
