#pragma once

#include <cstdint>
#include <string>

#include <boost/serialization/string.hpp>
#include <boost/serialization/tracking.hpp>

#include "engine/network/network/Sendable.h"

namespace game_network
{

// Any other code the server sends is kept as it came.
enum LoginResult : std::int32_t
{
    LOGGED_IN = 0,
    NO_MATCH = 1,
    ACCOUNT_IN_USE = 2,
    LOGIN_FAILED = 3
};

// The master server's answer to a login: the account's stored name and
// e-mail, whatever the player typed.
class LoginResponse : public network::Sendable
{
public:
    static constexpr int LABEL = 503;

    LoginResponse() = default;
    LoginResponse(const std::string& userName, const std::string& email, LoginResult result, bool flag = false)
        : userName(userName), email(email), result(result), flag(flag)
    {
    }

    int label() const override { return LABEL; }

    template <class Archive>
    void serialize(Archive& archive, const unsigned int /*version*/)
    {
        archive& userName& email& result& flag;
    }

    std::string userName;
    std::string email;
    LoginResult result = LOGIN_FAILED;
    // Read and not used by the game.
    bool flag = false;
};

} // namespace game_network

BOOST_CLASS_TRACKING(game_network::LoginResponse, boost::serialization::track_never)
