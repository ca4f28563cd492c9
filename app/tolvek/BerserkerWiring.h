#pragma once

#include <boost/shared_ptr.hpp>

namespace tolvek
{

struct BerserkerSystems;
struct MonsterKindParts;

// The Berserker is built as its own class and its player gets the local
// set-up; its energy regeneration and teleports are made here and registered
// by the caller.
boost::shared_ptr<BerserkerSystems> wireBerserker(const MonsterKindParts& parts);

} // namespace tolvek
