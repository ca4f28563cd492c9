#pragma once

#include <boost/serialization/tracking.hpp>

#include "engine/network/network/Sendable.h"

namespace tolvek
{

// A client that loaded a stage asks the host where its objects are now.
class StageStateRequest : public network::Sendable
{
public:
    static constexpr int LABEL = 11;

    int label() const override { return LABEL; }

    template <class Archive>
    void serialize(Archive& /*archive*/, const unsigned int /*version*/)
    {
    }
};

} // namespace tolvek

BOOST_CLASS_TRACKING(tolvek::StageStateRequest, boost::serialization::track_never)
