#pragma once

#include <cstdint>
#include <string>

#include <boost/serialization/string.hpp>
#include <boost/serialization/tracking.hpp>

#include "engine/network/network/Sendable.h"

namespace tolvek
{

// A joined player introduces himself to the host, which passes it on.
class Greetings : public network::Sendable
{
public:
    static constexpr int LABEL = 0;

    Greetings() = default;
    Greetings(const std::string& name, std::int32_t playerId) : name(name), playerId(playerId) {}

    int label() const override { return LABEL; }

    template <class Archive>
    void serialize(Archive& archive, const unsigned int /*version*/)
    {
        archive& name& playerId;
    }

    std::string name;
    std::int32_t playerId = -1;
};

} // namespace tolvek

BOOST_CLASS_TRACKING(tolvek::Greetings, boost::serialization::track_never)
