#pragma once

#include <cstdint>

#include <boost/serialization/tracking.hpp>

#include "engine/network/network/Sendable.h"

namespace tolvek
{

// A client that caught up with a running stage announces itself.
class PlayerJoinedGame : public network::Sendable
{
public:
    static constexpr int LABEL = 12;

    PlayerJoinedGame() = default;
    explicit PlayerJoinedGame(std::int32_t playerId) : playerId(playerId) {}

    int label() const override { return LABEL; }

    template <class Archive>
    void serialize(Archive& archive, const unsigned int /*version*/)
    {
        archive& playerId;
    }

    std::int32_t playerId = -1;
};

} // namespace tolvek

BOOST_CLASS_TRACKING(tolvek::PlayerJoinedGame, boost::serialization::track_never)
