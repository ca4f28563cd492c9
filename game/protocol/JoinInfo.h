#pragma once

#include <cstdint>

#include <boost/serialization/tracking.hpp>

#include "engine/network/network/Sendable.h"

namespace tolvek_network
{

// The master let this player in: his player id, the host to punch through to,
// and a player whose seat is gone (-1 for none).
class JoinInfo : public network::Sendable
{
public:
    static constexpr int LABEL = 405;

    JoinInfo() = default;
    JoinInfo(std::int32_t playerId, std::int32_t hostUserId, std::int32_t idToRemove)
        : playerId(playerId), hostUserId(hostUserId), idToRemove(idToRemove)
    {
    }

    int label() const override { return LABEL; }

    template <class Archive>
    void serialize(Archive& archive, const unsigned int /*version*/)
    {
        archive& playerId& hostUserId& idToRemove;
    }

    std::int32_t playerId = -1;
    std::int32_t hostUserId = -1;
    std::int32_t idToRemove = -1;
};

} // namespace tolvek_network

BOOST_CLASS_TRACKING(tolvek_network::JoinInfo, boost::serialization::track_never)
