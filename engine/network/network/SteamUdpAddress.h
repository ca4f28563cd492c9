#pragma once

#include <cstdint>

#include <boost/serialization/split_member.hpp>

#include "engine/core/steam/SteamId.h"
#include "engine/network/network/UdpAddress.h"

namespace network
{

// A Steam user reached through Steam's peer-to-peer networking. On the wire:
// the 64-bit id.
class SteamUdpAddress : public UdpAddress
{
public:
    static const int LABEL = -2;

    SteamUdpAddress() = default;
    explicit SteamUdpAddress(steam::SteamId id) : steamId(id) {}

    int label() const override { return LABEL; }
    int kind() const override { return STEAM_KIND; }
    bool isValid() const override { return steamId.isValid(); }
    bool equals(boost::shared_ptr<UdpAddress> other) const override;

    steam::SteamId getSteamId() const { return steamId; }

    template <class Archive>
    void save(Archive& archive, const unsigned int /*version*/) const
    {
        const std::uint64_t id = steamId.toUint64();
        archive << id;
    }
    template <class Archive>
    void load(Archive& archive, const unsigned int /*version*/)
    {
        std::uint64_t id;
        archive >> id;
        steamId = steam::SteamId(id);
    }
    BOOST_SERIALIZATION_SPLIT_MEMBER()

private:
    steam::SteamId steamId;
};

} // namespace network
