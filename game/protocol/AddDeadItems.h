/*
 * Names the survivor who received a dead body's items; it has AddDeadItemsRequest's two fields in
 * the same wire order, with the next label up.
 */
#pragma once

#include <cstdint>

#include <boost/serialization/tracking.hpp>

#include "engine/network/network/Sendable.h"
#include "game/protocol/CharacterType.h"

namespace tolvek
{

// The host gave a survivor the items of a dead body.
class AddDeadItems : public network::Sendable
{
public:
    static constexpr int LABEL = 22;

    AddDeadItems() = default;
    AddDeadItems(CharacterType taker, std::int32_t bodyId) : taker(taker), bodyId(bodyId) {}

    int label() const override { return LABEL; }

    template <class Archive>
    void serialize(Archive& archive, const unsigned int /*version*/)
    {
        archive& taker& bodyId;
    }

    CharacterType taker = NO_CHARACTER;
    // -1 stays only in a default-built message until the archive fills it.
    std::int32_t bodyId = -1;
};

} // namespace tolvek

BOOST_CLASS_TRACKING(tolvek::AddDeadItems, boost::serialization::track_never)
