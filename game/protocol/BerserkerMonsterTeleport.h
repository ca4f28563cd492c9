/*
 * Carries one Berserker jump: the energy figure, the spawn point jumped to, and whether the jump
 * was automatic; the request for a jump, one label up, carries nothing.
 */
#pragma once

#include <cstdint>

#include <boost/serialization/tracking.hpp>

#include "engine/network/network/Sendable.h"

namespace tolvek
{

// The Berserker jumps to a spawn point; an automatic jump costs nothing.
class BerserkerMonsterTeleport : public network::Sendable
{
public:
    static constexpr int LABEL = 42;

    BerserkerMonsterTeleport() = default;
    BerserkerMonsterTeleport(float energy, std::int32_t destination, bool automatic)
        : energy(energy), destination(destination), automatic(automatic)
    {
    }

    int label() const override { return LABEL; }

    template <class Archive>
    void serialize(Archive& archive, const unsigned int /*version*/)
    {
        // The wire order is energy, destination, automatic, and both ends must keep it.
        archive& energy& destination& automatic;
    }

    float energy = 0;
    // -1 in a default-built message, where no spawn point is named yet.
    std::int32_t destination = -1;
    bool automatic = false;
};

} // namespace tolvek

BOOST_CLASS_TRACKING(tolvek::BerserkerMonsterTeleport, boost::serialization::track_never)
