#pragma once

#include <list>

#include <boost/serialization/library_version_type.hpp>
#include <boost/serialization/list.hpp>
#include <boost/serialization/tracking.hpp>

#include "engine/network/network/Sendable.h"
#include "game/protocol/StatueCloneData.h"

namespace tolvek
{

// Every clone on the stage, for a client that just loaded it.
class SpawnStatueClones : public network::Sendable
{
public:
    static constexpr int LABEL = 38;

    int label() const override { return LABEL; }

    template <class Archive>
    void serialize(Archive& archive, const unsigned int /*version*/)
    {
        archive& clones;
    }

    std::list<StatueCloneData> clones;
};

} // namespace tolvek

BOOST_CLASS_TRACKING(tolvek::SpawnStatueClones, boost::serialization::track_never)
