#pragma once

#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

#include "game/session/LayeredSessionFacts.h"

namespace tolvek
{

class BerserkerTeleportSystem;

// The message rules read the bound Berserker's energy from here: the host's
// meter decides whether a player's teleport request is affordable.
class BerserkerFacts : public tolvek_network::LayeredSessionFacts
{
public:
    BerserkerFacts(boost::shared_ptr<const tolvek_network::SessionFacts> below,
                   boost::shared_ptr<const BerserkerTeleportSystem> teleports);

    // The layer below answers when no Berserker is bound.
    float monsterEnergy() const override;

private:
    // The client that holds these facts lives longer than the system.
    boost::weak_ptr<const BerserkerTeleportSystem> teleports;
};

} // namespace tolvek
