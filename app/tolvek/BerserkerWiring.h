#pragma once

#include <boost/shared_ptr.hpp>

namespace tolvek
{

class Registrations;
struct BerserkerSystems;
struct MonsterKindParts;

// The Berserker is built as its own class and its player gets the local
// set-up; its energy regeneration and teleports are made here and registered
// by the caller.
boost::shared_ptr<BerserkerSystems> wireBerserker(const MonsterKindParts& parts);
// The running game ticks the energy regeneration and the teleports, and the
// client hands the teleports their messages.
void registerBerserkerSystems(Registrations& registrations, const BerserkerSystems& systems);

} // namespace tolvek
