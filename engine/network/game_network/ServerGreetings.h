#pragma once

#include <cstdint>
#include <string>

#include <boost/serialization/string.hpp>
#include <boost/serialization/tracking.hpp>

#include "engine/network/network/Sendable.h"

namespace game_network
{

// The master server's first word on a new TCP connection: the id it gives it.
class ServerGreetings : public network::Sendable
{
public:
    static constexpr int LABEL = 500;

    ServerGreetings() = default;
    ServerGreetings(const std::string& text, std::int32_t id) : text(text), id(id) {}

    int label() const override { return LABEL; }

    template <class Archive>
    void serialize(Archive& archive, const unsigned int /*version*/)
    {
        archive& text& id;
    }

    std::string text;
    std::int32_t id = -1;
};

} // namespace game_network

// Fixed, so the bytes never depend on what else the program writes through pointers.
BOOST_CLASS_TRACKING(game_network::ServerGreetings, boost::serialization::track_never)
