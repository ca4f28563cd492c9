#pragma once

#include <string>

#include <boost/serialization/string.hpp>
#include <boost/serialization/tracking.hpp>

#include "engine/network/network/Sendable.h"

namespace game_network
{

// A change of the logged-in account; an empty new value leaves that value
// as it is. The members lie in wire order, which is not the constructor's.
class AccountUpdateRequest : public network::Sendable
{
public:
    static constexpr int LABEL = 507;

    AccountUpdateRequest() = default;
    AccountUpdateRequest(const std::string& currentUserName, const std::string& currentPassword,
                         const std::string& newUserName, const std::string& newEmail, const std::string& newPassword)
        : currentUserName(currentUserName), currentPassword(currentPassword), newEmail(newEmail),
          newPassword(newPassword), newUserName(newUserName)
    {
    }

    int label() const override { return LABEL; }

    template <class Archive>
    void serialize(Archive& archive, const unsigned int /*version*/)
    {
        archive& currentUserName& currentPassword& newEmail& newPassword& newUserName;
    }

    std::string currentUserName;
    std::string currentPassword;
    std::string newEmail;
    std::string newPassword;
    std::string newUserName;
};

} // namespace game_network

BOOST_CLASS_TRACKING(game_network::AccountUpdateRequest, boost::serialization::track_never)
