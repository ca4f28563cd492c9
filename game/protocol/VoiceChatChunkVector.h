#pragma once

#include <vector>

#include <boost/make_shared.hpp>
#include <boost/serialization/shared_ptr.hpp>
#include <boost/serialization/tracking.hpp>
#include <boost/serialization/vector.hpp>
#include <boost/shared_ptr.hpp>

#include "engine/network/network/Sendable.h"
#include "game/protocol/VoiceChatChunk.h"

namespace tolvek
{

// The host's bundle of the voice it heard this tick, one chunk per player.
class VoiceChatChunkVector : public network::Sendable
{
public:
    static constexpr int LABEL = 45;

    int label() const override { return LABEL; }

    template <class Archive>
    void serialize(Archive& archive, const unsigned int /*version*/)
    {
        archive& chunks;
    }

    std::vector<boost::shared_ptr<VoiceChatChunk>> chunks;
};

} // namespace tolvek

BOOST_CLASS_TRACKING(tolvek::VoiceChatChunkVector, boost::serialization::track_never)
