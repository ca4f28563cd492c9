#pragma once

#include <functional>

#include <boost/shared_ptr.hpp>
#include <boost/signals2/connection.hpp>

namespace tolvek
{

class Human;
class Monster;

// What the game state asks of the monster kinds that change what a player
// sees: the Spectrum's ghost form and the Statue's knowledge of the survivors.
// The kinds fill it in; until they do, the stand-in knows of no ghost and
// tells no statue.
class MonsterKindViews
{
public:
    typedef std::function<void(bool ghost)> FormSlot;
    // One connection per form signal; letting go of them disconnects both.
    struct FormConnections
    {
        boost::signals2::scoped_connection ghost;
        boost::signals2::scoped_connection physical;
    };
    virtual ~MonsterKindViews() = default;
    // A Spectrum out of its physical form.
    virtual bool isGhost(const Monster& /*spectrum*/) const { return false; }
    // Calls the slot with true on entering the ghost form, false on the physical one.
    virtual FormConnections connectForms(Monster& /*spectrum*/, const FormSlot& /*slot*/) { return {}; }
    // The human-added message to the statue's entity and its human-added signal.
    virtual void tellStatue(Monster& /*statue*/, boost::shared_ptr<Human> /*human*/) {}
};

} // namespace tolvek
