/*
 * Message 46 from the host names the player to remove from the session, by player id. The id is
 * its only field.
 */
#pragma once

#include <cstdint>

#include <boost/serialization/tracking.hpp>

#include "engine/network/network/Sendable.h"

namespace tolvek
{

// The host sends a player out of the session.
class KickPlayer : public network::Sendable
{
public:
    static constexpr int LABEL = 46;

    KickPlayer() = default;
    explicit KickPlayer(std::int32_t playerId) : playerId(playerId) {}

    int label() const override { return LABEL; }

    template <class Archive>
    void serialize(Archive& archive, const unsigned int /*version*/)
    {
        archive& playerId;
    }

    // A default record holds -1 and so names no player; the explicit constructor sets the id to
    // kick.
    std::int32_t playerId = -1;
};

} // namespace tolvek

BOOST_CLASS_TRACKING(tolvek::KickPlayer, boost::serialization::track_never)
