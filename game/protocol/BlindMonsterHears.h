/*
 * Lists the survivors the Blind hears on one tick; an empty list says none were heard, and no
 * constructor is needed since the list starts empty.
 */
#pragma once

#include <list>

#include <boost/serialization/library_version_type.hpp>
#include <boost/serialization/list.hpp>
#include <boost/serialization/tracking.hpp>

#include "engine/network/network/Sendable.h"
#include "game/protocol/CharacterType.h"

namespace tolvek
{

// The survivors the Blind hears this tick.
class BlindMonsterHears : public network::Sendable
{
public:
    static constexpr int LABEL = 41;

    int label() const override { return LABEL; }

    template <class Archive>
    void serialize(Archive& archive, const unsigned int /*version*/)
    {
        archive& heard;
    }

    // Entries read from a peer are not checked here.
    std::list<CharacterType> heard;
};

} // namespace tolvek

BOOST_CLASS_TRACKING(tolvek::BlindMonsterHears, boost::serialization::track_never)
