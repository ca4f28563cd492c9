#pragma once

#include <cstdint>
#include <string>

#include <boost/serialization/string.hpp>
#include <boost/serialization/tracking.hpp>

#include "engine/network/network/Sendable.h"

namespace tolvek
{

// The stage to load and the seed every copy lays it out with.
class StageInfo : public network::Sendable
{
public:
    static constexpr int LABEL = 9;

    StageInfo() = default;
    StageInfo(const std::string& stageName, std::int32_t seed) : stageName(stageName), seed(seed) {}

    int label() const override { return LABEL; }

    template <class Archive>
    void serialize(Archive& archive, const unsigned int /*version*/)
    {
        archive& stageName& seed;
    }

    std::string stageName;
    std::int32_t seed = 0;
};

} // namespace tolvek

BOOST_CLASS_TRACKING(tolvek::StageInfo, boost::serialization::track_never)
