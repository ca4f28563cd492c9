#pragma once

#include <string>

#include <boost/shared_ptr.hpp>

namespace network
{

// The router, as far as the game maps its UDP port on it through UPnP.
class UpnpGateway
{
public:
    // miniupnpc's verdict for a valid Internet gateway that is connected.
    static constexpr int VALID_CONNECTED_IGD = 1;

    virtual ~UpnpGateway() = default;

    // The gateway the environment allows: OMBRIX_UPNP=0 turns discovery off
    // (no device is ever found); OMBRIX_UPNP_ROOT_URL names a gateway's root
    // description to use without discovery (tests, a known router).
    static boost::shared_ptr<UpnpGateway> fromEnvironment();

    // False when the player switched discovery off: nothing looks for devices.
    virtual bool isDiscoveryEnabled() const { return true; }
    // Looks for devices and keeps what answered; false when nothing did.
    virtual bool discover() = 0;
    // Picks the gateway among the devices kept; VALID_CONNECTED_IGD when usable.
    virtual int findValidIgd() = 0;
    // 0 when the router mapped the external port to the same port of this host.
    virtual int addPortMapping(const std::string& port) = 0;
    virtual int deletePortMapping(const std::string& port) = 0;
    // Forgets the devices found; true while some are kept.
    virtual void releaseDevices() = 0;
    virtual bool holdsDevices() const = 0;
};

} // namespace network
