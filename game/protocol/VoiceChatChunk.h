#pragma once

#include <cstdint>

#include <boost/make_shared.hpp>
#include <boost/serialization/shared_ptr.hpp>
#include <boost/serialization/tracking.hpp>
#include <boost/shared_ptr.hpp>

#include "engine/network/network/Sendable.h"
#include "game/protocol/PackedVoice.h"

namespace tolvek
{

// A stretch of one player's voice. Sent alone by a client and bundled by
// the host through pointers, so it is always tracked.
class VoiceChatChunk : public network::Sendable
{
public:
    static constexpr int LABEL = 44;

    int label() const override { return LABEL; }

    template <class Archive>
    void serialize(Archive& archive, const unsigned int /*version*/)
    {
        archive& chunk& pitch& playerId;
    }

    boost::shared_ptr<PackedVoice> chunk = boost::make_shared<PackedVoice>();
    float pitch = 1.0f;
    std::int32_t playerId = -1;
};

} // namespace tolvek

BOOST_CLASS_TRACKING(tolvek::VoiceChatChunk, boost::serialization::track_always)
