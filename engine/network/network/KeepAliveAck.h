#pragma once

#include "engine/network/network/Sendable.h"

namespace network
{

// Tells the master server that this player is still there; it has no fields.
class KeepAliveAck : public Sendable
{
public:
    static const int LABEL = -4;

    int label() const override { return LABEL; }

    template <class Archive>
    void serialize(Archive& /*archive*/, const unsigned int /*version*/)
    {
    }
};

} // namespace network
