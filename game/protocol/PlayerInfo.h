#pragma once

#include <cstdint>
#include <string>

#include <boost/serialization/string.hpp>
#include <boost/serialization/tracking.hpp>
#include <boost/shared_ptr.hpp>

#include "engine/network/network/UdpAddress.h"
#include "game/protocol/CharacterType.h"

namespace tolvek
{

// One row of the players' list: who plays what, from which spawn slot. Only
// those three travel; the host alone keeps the player's address.
class PlayerInfo
{
public:
    PlayerInfo() = default;
    virtual ~PlayerInfo() = default;
    PlayerInfo(const PlayerInfo&) = delete;
    PlayerInfo& operator=(const PlayerInfo&) = delete;

    template <class Archive>
    void serialize(Archive& archive, const unsigned int /*version*/)
    {
        archive& name& character& spawnSlot;
    }

    void setAddress(boost::shared_ptr<network::UdpAddress> newAddress) { address = newAddress; }
    void clearAddress() { address.reset(); }
    boost::shared_ptr<network::UdpAddress> getAddress() const { return address; }

    std::string name;
    CharacterType character = NO_CHARACTER;
    std::int32_t spawnSlot = 0;

private:
    boost::shared_ptr<network::UdpAddress> address;
};

} // namespace tolvek

BOOST_CLASS_TRACKING(tolvek::PlayerInfo, boost::serialization::track_always)
