/*
 * Message 502 sends the player's login to the master server: one text that is either the user name
 * or the e-mail, and then the password, written in that order.
 */
#pragma once

#include <string>

#include <boost/serialization/string.hpp>
#include <boost/serialization/tracking.hpp>

#include "engine/network/network/Sendable.h"

namespace game_network
{

// A login with a user name or an e-mail, and the password.
class LoginRequest : public network::Sendable
{
public:
    static constexpr int LABEL = 502;

    LoginRequest() = default;
    LoginRequest(const std::string& userNameOrEmail, const std::string& password)
        : userNameOrEmail(userNameOrEmail), password(password)
    {
    }

    int label() const override { return LABEL; }

    template <class Archive>
    void serialize(Archive& archive, const unsigned int /*version*/)
    {
        archive& userNameOrEmail& password;
    }

    // One field holds both forms; the answer, message 503, returns the account's stored name and
    // e-mail.
    std::string userNameOrEmail;
    std::string password;
};

} // namespace game_network

// Never tracked, so every send writes both strings in full.
BOOST_CLASS_TRACKING(game_network::LoginRequest, boost::serialization::track_never)
