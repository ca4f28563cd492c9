#pragma once

#include <string>

#include <boost/serialization/string.hpp>
#include <boost/serialization/tracking.hpp>

#include "engine/network/network/Sendable.h"

namespace game_network
{

// Asks for a new password, mailed to the account with this e-mail.
class ResetPasswordRequest : public network::Sendable
{
public:
    static constexpr int LABEL = 509;

    ResetPasswordRequest() = default;
    explicit ResetPasswordRequest(const std::string& email) : email(email) {}

    int label() const override { return LABEL; }

    template <class Archive>
    void serialize(Archive& archive, const unsigned int /*version*/)
    {
        archive& email;
    }

    std::string email;
};

} // namespace game_network

BOOST_CLASS_TRACKING(game_network::ResetPasswordRequest, boost::serialization::track_never)
