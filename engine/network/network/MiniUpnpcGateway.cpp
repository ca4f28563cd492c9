/*
 * Wraps miniupnpc to find an internet gateway and map a UDP port on it. discover comes first and
 * picks the source, the configured root URL or SSDP discovery; findValidIgd then fills the URL and
 * service data the mapping calls need. releaseDevices frees the devices and URLs, both at each
 * discover and in the destructor.
 */
#include "engine/network/network/MiniUpnpcGateway.h"

#include <cstdlib>
#include <cstring>

#include <miniupnpc/upnpcommands.h>

namespace network
{

namespace
{

const char* const PROTOCOL = "UDP";
const char* const NO_EXPIRY = "0";

} // namespace

boost::shared_ptr<UpnpGateway> UpnpGateway::fromEnvironment()
{
    const char* upnp = std::getenv("OMBRIX_UPNP");
    const char* rootUrl = std::getenv("OMBRIX_UPNP_ROOT_URL");
    // Only the exact value "0" turns discovery off; unset or any other value leaves it on.
    const bool enabled = !(upnp && std::strcmp(upnp, "0") == 0);
    return boost::shared_ptr<UpnpGateway>(new MiniUpnpcGateway(enabled, rootUrl ? rootUrl : ""));
}

MiniUpnpcGateway::MiniUpnpcGateway(bool discoveryEnabled, const std::string& rootUrl)
    : discoveryEnabled(discoveryEnabled), rootUrl(rootUrl)
{
}

MiniUpnpcGateway::~MiniUpnpcGateway()
{
    releaseDevices();
}

bool MiniUpnpcGateway::discover()
{
    releaseDevices();
    if (!discoveryEnabled)
        return false;
    if (!rootUrl.empty())
    {
        rootFound = true;
        return true;
    }
    // Discovery waits DISCOVERY_DELAY_MS for replies; null means no device answered.
    devices = upnpDiscover(DISCOVERY_DELAY_MS, nullptr, nullptr, 0, 0, MULTICAST_TTL, nullptr);
    return devices != nullptr;
}

int MiniUpnpcGateway::findValidIgd()
{
    freeUrls();
    int result = 0;
    if (rootFound)
        result = UPNP_GetIGDFromUrl(rootUrl.c_str(), &urls, &data, lanAddress, sizeof lanAddress);
    else if (devices)
        result = UPNP_GetValidIGD(devices, &urls, &data, lanAddress, sizeof lanAddress);
    // urlsFilled records whether FreeUPNPUrls is owed and whether port mapping may run.
    urlsFilled = result != 0;
    return result;
}

int MiniUpnpcGateway::addPortMapping(const std::string& port)
{
    // Returns -1 before findValidIgd has succeeded; the external and internal port are the same
    // string.
    if (!urlsFilled)
        return -1;
    return UPNP_AddPortMapping(urls.controlURL, data.first.servicetype, port.c_str(), port.c_str(),
                               lanAddress, nullptr, PROTOCOL, nullptr, NO_EXPIRY);
}

int MiniUpnpcGateway::deletePortMapping(const std::string& port)
{
    if (!urlsFilled)
        return -1;
    return UPNP_DeletePortMapping(urls.controlURL, data.first.servicetype, port.c_str(), PROTOCOL,
                                  nullptr);
}

void MiniUpnpcGateway::releaseDevices()
{
    freeUrls();
    if (devices)
        freeUPNPDevlist(devices);
    devices = nullptr;
    rootFound = false;
}

bool MiniUpnpcGateway::holdsDevices() const
{
    return devices != nullptr || rootFound;
}

void MiniUpnpcGateway::freeUrls()
{
    if (urlsFilled)
        FreeUPNPUrls(&urls);
    urlsFilled = false;
    urls = {};
}

} // namespace network
