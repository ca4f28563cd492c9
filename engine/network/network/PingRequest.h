#pragma once

#include <cstdint>

#include <boost/serialization/tracking.hpp>

#include "engine/network/network/Sendable.h"

namespace network
{

// A ping; the requester picks the value to match the answer to it.
class PingRequest : public Sendable
{
public:
    static constexpr int LABEL = -5;

    PingRequest() = default;
    explicit PingRequest(std::int32_t value) : value(value) {}

    int label() const override { return LABEL; }

    template <class Archive>
    void serialize(Archive& archive, const unsigned int /*version*/)
    {
        archive& value;
    }

    std::int32_t value = 0;
};

} // namespace network

// Fixed, so the bytes never depend on what else the program writes through pointers.
BOOST_CLASS_TRACKING(network::PingRequest, boost::serialization::track_never)
