/*
 * A survivor's ask for a dead body's items, given as the taker's type and the body's id; the
 * receiver must check taker, since a value from a peer may be any number.
 */
#pragma once

#include <cstdint>

#include <boost/serialization/tracking.hpp>

#include "engine/network/network/Sendable.h"
#include "game/protocol/CharacterType.h"

namespace tolvek
{

// A client's survivor wants the items left on a dead body.
class AddDeadItemsRequest : public network::Sendable
{
public:
    static constexpr int LABEL = 21;

    AddDeadItemsRequest() = default;
    AddDeadItemsRequest(CharacterType taker, std::int32_t bodyId) : taker(taker), bodyId(bodyId) {}

    int label() const override { return LABEL; }

    template <class Archive>
    void serialize(Archive& archive, const unsigned int /*version*/)
    {
        // Taker then bodyId is the wire layout, and AddDeadItems uses the same one.
        archive& taker& bodyId;
    }

    CharacterType taker = NO_CHARACTER;
    std::int32_t bodyId = -1;
};

} // namespace tolvek

BOOST_CLASS_TRACKING(tolvek::AddDeadItemsRequest, boost::serialization::track_never)
