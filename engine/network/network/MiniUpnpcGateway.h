#pragma once

#include <miniupnpc/miniupnpc.h>

#include "engine/network/network/UpnpGateway.h"

namespace network
{

// The gateway through miniupnpc: SSDP discovery, or a root description URL.
class MiniUpnpcGateway : public UpnpGateway
{
public:
    // discoveryEnabled false: nothing is ever sent looking for devices.
    // An empty rootUrl means discover; otherwise that gateway is used directly.
    MiniUpnpcGateway(bool discoveryEnabled, const std::string& rootUrl);
    ~MiniUpnpcGateway() override;

    bool isDiscoveryEnabled() const override { return discoveryEnabled; }
    bool discover() override;
    int findValidIgd() override;
    int addPortMapping(const std::string& port) override;
    int deletePortMapping(const std::string& port) override;
    void releaseDevices() override;
    bool holdsDevices() const override;

private:
    static const int DISCOVERY_DELAY_MS = 5000;
    static const unsigned char MULTICAST_TTL = 2;

    void freeUrls();

    const bool discoveryEnabled;
    const std::string rootUrl;
    UPNPDev* devices = nullptr;
    bool rootFound = false;
    bool urlsFilled = false;
    UPNPUrls urls = {};
    IGDdatas data = {};
    char lanAddress[64] = {};
};

} // namespace network
