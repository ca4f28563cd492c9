#pragma once

#include <cstdint>

#include <boost/shared_ptr.hpp>
#include <boost/serialization/tracking.hpp>

#include "engine/network/network/PingRequest.h"

namespace network
{

// The answer to a ping, carrying the request's value back.
class PingResponse : public Sendable
{
public:
    static constexpr int LABEL = -6;

    PingResponse() = default;
    explicit PingResponse(boost::shared_ptr<PingRequest> request) : value(request->value) {}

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
BOOST_CLASS_TRACKING(network::PingResponse, boost::serialization::track_never)
