/*
 * A message carrying the three fields of a new account. The default constructor leaves them empty
 * for a receiver to fill through serialize.
 */
#pragma once

#include <string>

#include <boost/serialization/string.hpp>
#include <boost/serialization/tracking.hpp>

#include "engine/network/network/Sendable.h"

namespace game_network
{

// A new account, as the player typed it.
class RegistrationRequest : public network::Sendable
{
public:
    static constexpr int LABEL = 505;

    RegistrationRequest() = default;
    RegistrationRequest(const std::string& userName, const std::string& email, const std::string& password)
        : userName(userName), email(email), password(password)
    {
    }

    int label() const override { return LABEL; }

    template <class Archive>
    void serialize(Archive& archive, const unsigned int /*version*/)
    {
        // This is the wire order; both ends must read and write userName, email and password in
        // exactly this sequence.
        archive& userName& email& password;
    }

    std::string userName;
    std::string email;
    std::string password;
};

} // namespace game_network

BOOST_CLASS_TRACKING(game_network::RegistrationRequest, boost::serialization::track_never)
