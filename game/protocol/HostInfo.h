#pragma once

#include <cstdint>

#include <boost/serialization/tracking.hpp>

#include "engine/core/utils/PointerList.h"
#include "engine/network/game_network/UserInfo.h"
#include "engine/network/network/Sendable.h"

namespace tolvek_network
{

// The master made this copy the host. It may name a player whose seat is
// gone (-1 for none); the users are not used.
class HostInfo : public network::Sendable
{
public:
    static constexpr int LABEL = 401;

    int label() const override { return LABEL; }

    template <class Archive>
    void serialize(Archive& archive, const unsigned int /*version*/)
    {
        archive& idToRemove& users;
    }

    std::int32_t idToRemove = -1;
    utils::PointerList<game_network::UserInfo> users;
};

} // namespace tolvek_network

BOOST_CLASS_TRACKING(tolvek_network::HostInfo, boost::serialization::track_never)
