#pragma once

#include <cstdint>

#include "engine/network/network/Sendable.h"

namespace network
{

// A ping; the requester picks the value to match the answer to it.
class PingRequest : public Sendable
{
public:
    static const int LABEL = -5;

    PingRequest() = default;
    explicit PingRequest(std::int32_t value) : value(value) {}

    int label() const override { return LABEL; }

    template <class Archive>
    void serialize(Archive& archive, const unsigned int /*version*/)
    {
        archive& value;
    }

    std::int32_t value = 0;
};

} // namespace network
