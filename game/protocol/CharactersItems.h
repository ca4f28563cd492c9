#pragma once

#include <boost/serialization/tracking.hpp>

#include "engine/core/utils/PointerList.h"
#include "engine/network/network/Sendable.h"
#include "game/protocol/CharacterItems.h"

namespace tolvek
{

// Every survivor's items, for a player who joined a running game.
class CharactersItems : public network::Sendable
{
public:
    static constexpr int LABEL = 23;

    int label() const override { return LABEL; }

    template <class Archive>
    void serialize(Archive& archive, const unsigned int /*version*/)
    {
        archive& items;
    }

    utils::PointerList<CharacterItems> items;
};

} // namespace tolvek

BOOST_CLASS_TRACKING(tolvek::CharactersItems, boost::serialization::track_never)
