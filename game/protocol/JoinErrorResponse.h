/*
 * Message 404 from the master says why a join was refused, as one of three reason codes. A default
 * record reads as a host time-out.
 */
#pragma once

#include <cstdint>

#include <boost/serialization/tracking.hpp>

#include "engine/network/network/Sendable.h"

namespace tolvek_network
{

// The codes are written as their numbers, so these values must match the ones the master sends.
enum JoinError : std::int32_t
{
    HOST_TIMED_OUT = 0,
    WRONG_PASSWORD = 1,
    SESSION_FULL = 2
};

// Why the master refused a join.
class JoinErrorResponse : public network::Sendable
{
public:
    static constexpr int LABEL = 404;

    JoinErrorResponse() = default;
    explicit JoinErrorResponse(JoinError reason) : reason(reason) {}

    int label() const override { return LABEL; }

    template <class Archive>
    void serialize(Archive& archive, const unsigned int /*version*/)
    {
        archive& reason;
    }

    JoinError reason = HOST_TIMED_OUT;
};

} // namespace tolvek_network

BOOST_CLASS_TRACKING(tolvek_network::JoinErrorResponse, boost::serialization::track_never)
