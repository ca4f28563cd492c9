/*
 * Tells peers which survivor took which object; it has the same layout as AddItemRequest, whose
 * label is one below.
 */
#pragma once

#include <cstdint>

#include <boost/serialization/tracking.hpp>

#include "engine/network/network/Sendable.h"
#include "game/protocol/CharacterType.h"

namespace tolvek
{

// The host let a survivor pick up an object.
class AddItem : public network::Sendable
{
public:
    static constexpr int LABEL = 20;

    AddItem() = default;
    AddItem(CharacterType taker, std::int32_t objectId) : taker(taker), objectId(objectId) {}

    int label() const override { return LABEL; }

    template <class Archive>
    void serialize(Archive& archive, const unsigned int /*version*/)
    {
        archive& taker& objectId;
    }

    CharacterType taker = NO_CHARACTER;
    // A default-built message names no object until the archive reads the id.
    std::int32_t objectId = -1;
};

} // namespace tolvek

// Not tracked, so each instance is written whole, with no object id.
BOOST_CLASS_TRACKING(tolvek::AddItem, boost::serialization::track_never)
