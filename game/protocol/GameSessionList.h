#pragma once

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/tracking.hpp>

#include "engine/core/utils/PointerList.h"
#include "engine/network/network/Sendable.h"
#include "game/protocol/GameSessionInfo.h"

namespace tolvek_network
{

// The master's list of open sessions. The list is the record's base and is
// written as one.
class GameSessionList : public network::Sendable, public utils::PointerList<GameSessionInfo>
{
public:
    static constexpr int LABEL = 409;

    int label() const override { return LABEL; }

    template <class Archive>
    void serialize(Archive& archive, const unsigned int /*version*/)
    {
        archive& boost::serialization::base_object<utils::PointerList<GameSessionInfo>>(*this);
    }
};

} // namespace tolvek_network

BOOST_CLASS_TRACKING(tolvek_network::GameSessionList, boost::serialization::track_never)
