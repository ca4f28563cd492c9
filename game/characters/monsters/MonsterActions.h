#pragma once

#include <boost/shared_ptr.hpp>

namespace generic_character
{
class Idle;
}

namespace tolvek
{

class Attack;
class Manipulate;
class PickItem;

// The monster's own actions beside the standard ones of every character.
struct MonsterActions
{
    virtual ~MonsterActions() = default;

    boost::shared_ptr<Manipulate> manipulate;
    boost::shared_ptr<PickItem> pickTrap;
    boost::shared_ptr<Attack> attack;
    // The Berserker stands with it while in frenzy; empty for the other kinds.
    boost::shared_ptr<generic_character::Idle> extraIdle;
};

} // namespace tolvek
