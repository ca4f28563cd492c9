#pragma once

#include <boost/function.hpp>
#include <boost/signals2/connection.hpp>
#include <boost/signals2/signal.hpp>

#include "game/characters/SpectatingStop.h"

namespace tolvek
{

// What the Blind's and the Statue's players ask of the scare traps and of
// spectating. The scare-trap and spectator systems implement these; until
// they do, the stand-ins below do nothing.

class ScareTrapArming
{
public:
    typedef boost::signals2::signal<void()> ArmedSignal;
    virtual ~ScareTrapArming() = default;
    // The monster player's arm key on a trap; the host decides.
    virtual void requestArm(int trapId) = 0;
    // A trap was armed on this copy at its monster player's request.
    virtual boost::signals2::connection connectArmed(const ArmedSignal::slot_type& slot) = 0;
};

struct NoScareTrapArming : ScareTrapArming
{
    void requestArm(int) override {}
    boost::signals2::connection connectArmed(const ArmedSignal::slot_type& slot) override
    {
        return armed.connect(slot);
    }
    ArmedSignal armed;
};

} // namespace tolvek
