#pragma once

#include <boost/make_shared.hpp>
#include <boost/serialization/shared_ptr.hpp>
#include <boost/serialization/tracking.hpp>
#include <boost/shared_ptr.hpp>

#include "engine/network/network/Sendable.h"
#include "game/protocol/CharacterStateInfo.h"

namespace tolvek
{

// The state of the monster as the client that drives it sees it.
class MonsterActionRequest : public network::Sendable
{
public:
    static constexpr int LABEL = 18;

    int label() const override { return LABEL; }

    template <class Archive>
    void serialize(Archive& archive, const unsigned int /*version*/)
    {
        archive& state;
    }

    boost::shared_ptr<CharacterStateInfo> state = boost::make_shared<CharacterStateInfo>();
};

} // namespace tolvek

BOOST_CLASS_TRACKING(tolvek::MonsterActionRequest, boost::serialization::track_never)
