#pragma once

#include <cstdint>

#include <boost/serialization/tracking.hpp>

#include "engine/network/network/Sendable.h"

namespace game_network
{

// Any other code the server sends is kept as it came.
enum AccountUpdateResult : std::int32_t
{
    ACCOUNT_UPDATED = 0,
    WRONG_PASSWORD = 1,
    UPDATE_EMAIL_TAKEN = 2,
    UPDATE_USER_NAME_TAKEN = 3,
    UPDATE_FAILED = 4
};

// The master server's answer to an account update.
class AccountUpdateResponse : public network::Sendable
{
public:
    static constexpr int LABEL = 508;

    AccountUpdateResponse() = default;
    explicit AccountUpdateResponse(AccountUpdateResult result) : result(result) {}

    int label() const override { return LABEL; }

    template <class Archive>
    void serialize(Archive& archive, const unsigned int /*version*/)
    {
        archive& result;
    }

    AccountUpdateResult result = AccountUpdateResult(0);
};

} // namespace game_network

BOOST_CLASS_TRACKING(game_network::AccountUpdateResponse, boost::serialization::track_never)
