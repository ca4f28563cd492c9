#pragma once

#include <cstdint>

#include <boost/serialization/shared_ptr.hpp>
#include <boost/serialization/split_member.hpp>
#include <boost/serialization/tracking.hpp>
#include <boost/shared_ptr.hpp>

#include "engine/core/steam/SteamId.h"
#include "engine/network/network/UdpAddress.h"

namespace network
{

// A Steam user reached through Steam's peer-to-peer networking. On the wire:
// the 64-bit id.
class SteamUdpAddress : public UdpAddress
{
public:
    static constexpr int LABEL = -2;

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

// Sent alone, the record is never tracked (its 49 bytes must not depend on
// what else the program writes), yet records such as the user information
// hold it through a shared pointer. Such a pointer is written as Boost writes
// any shared pointer, only without the rule that its object be tracked: the
// object follows its class information with no object id.
BOOST_CLASS_TRACKING(network::SteamUdpAddress, boost::serialization::track_never)

namespace boost
{
namespace serialization
{

template <class Archive>
void serialize(Archive& archive, boost::shared_ptr<network::SteamUdpAddress>& address, const unsigned int /*version*/)
{
    if constexpr (Archive::is_saving::value)
    {
        const network::SteamUdpAddress* raw = address.get();
        archive << boost::serialization::make_nvp("px", raw);
    }
    else
    {
        network::SteamUdpAddress* raw = nullptr;
        archive >> boost::serialization::make_nvp("px", raw);
        // The helper hands out one owner per object, whatever the archive claims.
        auto& helper = archive.template get_helper<shared_ptr_helper<boost::shared_ptr>>(shared_ptr_helper_id);
        helper.reset(address, raw);
    }
}

} // namespace serialization
} // namespace boost
