/*
 * Message 403 asks the master to join a session by its id, with the password typed for it. The id
 * is written first and then the password.
 */
#pragma once

#include <cstdint>
#include <string>

#include <boost/serialization/string.hpp>
#include <boost/serialization/tracking.hpp>

#include "engine/network/network/Sendable.h"

namespace tolvek_network
{

// Asks the master to join a listed session.
class JoinGameRequest : public network::Sendable
{
public:
    static constexpr int LABEL = 403;

    JoinGameRequest() = default;
    JoinGameRequest(std::int32_t sessionId, const std::string& password) : sessionId(sessionId), password(password) {}

    int label() const override { return LABEL; }

    template <class Archive>
    void serialize(Archive& archive, const unsigned int /*version*/)
    {
        archive& sessionId& password;
    }

    // In a default record, -1 names no session; a real id comes from a listed session's sessionId.
    std::int32_t sessionId = -1;
    // May be empty; it is written as it stands.
    std::string password;
};

} // namespace tolvek_network

BOOST_CLASS_TRACKING(tolvek_network::JoinGameRequest, boost::serialization::track_never)
