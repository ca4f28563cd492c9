#pragma once

#include <cstdint>

#include <boost/serialization/tracking.hpp>

#include "engine/network/network/Sendable.h"

namespace game_network
{

// Any other code the server sends is kept as it came.
enum RegistrationResult : std::int32_t
{
    REGISTERED = 0,
    USER_NAME_TAKEN = 1,
    EMAIL_TAKEN = 2,
    REGISTRATION_FAILED = 3
};

// The master server's answer to a registration.
class RegistrationResponse : public network::Sendable
{
public:
    static constexpr int LABEL = 506;

    RegistrationResponse() = default;
    explicit RegistrationResponse(RegistrationResult result) : result(result) {}

    int label() const override { return LABEL; }

    template <class Archive>
    void serialize(Archive& archive, const unsigned int /*version*/)
    {
        archive& result;
    }

    RegistrationResult result = RegistrationResult(0);
};

} // namespace game_network

BOOST_CLASS_TRACKING(game_network::RegistrationResponse, boost::serialization::track_never)
