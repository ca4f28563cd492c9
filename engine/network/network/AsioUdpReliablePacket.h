#pragma once

#include <boost/shared_ptr.hpp>

#include "engine/network/network/AsioUdpPacket.h"

namespace network
{

// A packet that is resent until its receiver acknowledges it or its time to
// live runs out. Ids count per destination from 0 to HIGHEST_ID and wrap; -1
// stays unreliable.
class AsioUdpReliablePacket : public AsioUdpPacket
{
public:
    static constexpr int HIGHEST_ID = 512;

    AsioUdpReliablePacket(boost::shared_ptr<AsioUdpAddress> address, float timeToLive);

    void decreaseTimeToLive(float amount) { timeToLive -= amount; }
    bool isExpired() const { return timeToLive <= 0; }
    float getTimeToLive() const { return timeToLive; }

    bool isSent() const { return sent; }
    void clearSent() { sent = false; }
    void markSent() { sent = true; }

    // The id after this one, wrapping after HIGHEST_ID.
    static int followingId(int id) { return id >= HIGHEST_ID ? 0 : id + 1; }

private:
    float timeToLive;
    bool sent = false;
};

} // namespace network
