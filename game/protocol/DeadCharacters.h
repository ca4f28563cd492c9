#pragma once

#include <cstdint>

#include <boost/serialization/tracking.hpp>

#include "engine/core/utils/PointerList.h"
#include "engine/network/network/Sendable.h"
#include "game/protocol/DeadHumanData.h"

namespace tolvek
{

// The bodies on the stage and the lives left, for a player who joined a
// running game.
class DeadCharacters : public network::Sendable
{
public:
    static constexpr int LABEL = 35;

    int label() const override { return LABEL; }

    template <class Archive>
    void serialize(Archive& archive, const unsigned int /*version*/)
    {
        archive& bodies& lives;
    }

    utils::PointerList<DeadHumanData> bodies;
    std::int32_t lives = 1;
};

} // namespace tolvek

BOOST_CLASS_TRACKING(tolvek::DeadCharacters, boost::serialization::track_never)
