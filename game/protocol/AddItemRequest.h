/*
 * A survivor's ask to pick up an object by its id; only taker and objectId cross the wire, in that
 * order, and a default-built copy holds NO_CHARACTER and -1 until it is read.
 */
#pragma once

#include <cstdint>

#include <boost/serialization/tracking.hpp>

#include "engine/network/network/Sendable.h"
#include "game/protocol/CharacterType.h"

namespace tolvek
{

// A client's survivor wants to pick up an object.
class AddItemRequest : public network::Sendable
{
public:
    static constexpr int LABEL = 19;

    AddItemRequest() = default;
    AddItemRequest(CharacterType taker, std::int32_t objectId) : taker(taker), objectId(objectId) {}

    int label() const override { return LABEL; }

    template <class Archive>
    void serialize(Archive& archive, const unsigned int /*version*/)
    {
        archive& taker& objectId;
    }

    CharacterType taker = NO_CHARACTER;
    std::int32_t objectId = -1;
};

} // namespace tolvek

// Never tracked, so each instance is written whole.
BOOST_CLASS_TRACKING(tolvek::AddItemRequest, boost::serialization::track_never)
