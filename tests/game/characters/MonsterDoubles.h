/*
 * Test doubles for the network link and the clone figure used by the Blind's and the Statue's
 * systems. FakeLink reports a chosen host flag, player id and character, and keeps every message
 * it is asked to send with its route and reliability, in call order. sentOf filters these by
 * label. FakeFigure stores the last values each call received and counts destroy calls. packetOf
 * wraps a record in a UDP packet from a fixed loopback address, to feed incoming messages to the
 * code under test.
 */
#pragma once

// Stand-ins for the session and the world that the Blind's and the Statue's
// systems talk to.

#include <string>
#include <vector>

#include <boost/make_shared.hpp>

#include "engine/network/network/AsioUdpAddress.h"
#include "engine/network/network/AsioUdpPacket.h"
#include "game/characters/monsters/MonsterLink.h"
#include "game/characters/statue/CloneFigure.h"

namespace monster_doubles
{

struct SentMessage
{
    boost::shared_ptr<network::Sendable> message;
    tolvek::MonsterLink::Route route;
    bool reliable;
};

class FakeLink : public tolvek::MonsterLink
{
public:
    bool isHost() const override { return host; }
    int localPlayerId() const override { return playerId; }
    int localCharacterType() const override { return character; }
    void send(boost::shared_ptr<network::Sendable> message, Route route, bool reliable,
              const tolvek_network::Sender&) override
    {
        // The sender argument is ignored; only the message, route and reliability are kept.
        sent.push_back({message, route, reliable});
    }

    template <class T>
    std::vector<boost::shared_ptr<T>> sentOf() const
    {
        std::vector<boost::shared_ptr<T>> found;
        for (const SentMessage& entry : sent)
            if (entry.message->label() == T::LABEL)
                found.push_back(boost::static_pointer_cast<T>(entry.message));
        return found;
    }

    // Defaults to a host with player id 0 and a character value of −1.
    bool host = true;
    int playerId = 0;
    int character = -1;
    std::vector<SentMessage> sent;
};

// Records what a clone's figure was asked to do.
class FakeFigure : public tolvek::CloneFigure
{
public:
    void ownMaterials(int value) override { serial = value; }
    void rise(float seconds) override { riseSeconds = seconds; }
    void setDiffuse(float b, float a) override
    {
        brightness = b;
        alpha = a;
    }
    void showThroughWalls() override { throughWalls = true; }
    void restoreMaterials() override { throughWalls = false; }
    void destroy() override { ++destroyed; }
    algebra::Vector3d getPosition() const override { return position; }
    // No physics body, so anything reading it gets a null pointer.
    const btCollisionObject* getBody() const override { return nullptr; }

    int serial = -1;
    float riseSeconds = 0;
    float brightness = 1;
    float alpha = 1;
    bool throughWalls = false;
    int destroyed = 0;
    algebra::Vector3d position;
};

template <class T>
boost::shared_ptr<network::UdpPacket> packetOf(boost::shared_ptr<T> record)
{
    auto packet =
        boost::make_shared<network::AsioUdpPacket>(boost::make_shared<network::AsioUdpAddress>("127.0.0.1", 40000));
    packet->build(record);
    return packet;
}

} // namespace monster_doubles
