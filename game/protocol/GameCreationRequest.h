#pragma once

#include <cstdint>
#include <string>

#include <boost/serialization/string.hpp>
#include <boost/serialization/tracking.hpp>

#include "engine/network/network/Sendable.h"

namespace tolvek_network
{

// Opens a lobby on the master server. The two limits are sent as 5 and 5;
// what the master makes of them is its own affair.
class GameCreationRequest : public network::Sendable
{
public:
    static constexpr int LABEL = 400;

    GameCreationRequest() = default;
    GameCreationRequest(const std::string& sessionName, const std::string& password, std::int32_t firstLimit,
                        std::int32_t secondLimit)
        : sessionName(sessionName), password(password), firstLimit(firstLimit), secondLimit(secondLimit)
    {
    }

    int label() const override { return LABEL; }

    template <class Archive>
    void serialize(Archive& archive, const unsigned int /*version*/)
    {
        archive& sessionName& password& firstLimit& secondLimit;
    }

    std::string sessionName;
    std::string password;
    std::int32_t firstLimit = 5;
    std::int32_t secondLimit = 5;
};

} // namespace tolvek_network

BOOST_CLASS_TRACKING(tolvek_network::GameCreationRequest, boost::serialization::track_never)
