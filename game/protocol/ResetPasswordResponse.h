#pragma once

#include <cstdint>

#include <boost/serialization/tracking.hpp>

#include "engine/network/network/Sendable.h"

namespace game_network
{

// Any other code the server sends is kept as it came.
enum ResetPasswordResult : std::int32_t
{
    PASSWORD_RESET = 0,
    NO_ACCOUNT_WITH_EMAIL = 1,
    RESET_FAILED = 2
};

// The master server's answer to a password reset.
class ResetPasswordResponse : public network::Sendable
{
public:
    static constexpr int LABEL = 510;

    ResetPasswordResponse() = default;
    explicit ResetPasswordResponse(ResetPasswordResult result) : result(result) {}

    int label() const override { return LABEL; }

    template <class Archive>
    void serialize(Archive& archive, const unsigned int /*version*/)
    {
        archive& result;
    }

    ResetPasswordResult result = ResetPasswordResult(0);
};

} // namespace game_network

BOOST_CLASS_TRACKING(game_network::ResetPasswordResponse, boost::serialization::track_never)
