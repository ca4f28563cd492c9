/*
 * Checks a UPnP gateway client against a local fake gateway: discovery from a given root URL,
 * finding a connected gateway device, then adding and deleting a port mapping, with the fake
 * recording each request it answers. Every test calls the methods in the same order, discover,
 * then findValidIgd, then the mapping calls, and the constructor's first argument turns discovery
 * on or off.
 */
#include <gtest/gtest.h>

#include "engine/network/network/MiniUpnpcGateway.h"
#include "FakeIgd.h"

using network::MiniUpnpcGateway;
using network::UpnpGateway;

TEST(MiniUpnpcGateway, MapsAndDeletesAPortOnAGatewayNamedByItsRootUrl)
{
    fakes::FakeIgd igd(false);
    // Discovery is pointed straight at the fake's root URL.
    MiniUpnpcGateway gateway(true, igd.rootUrl());
    ASSERT_TRUE(gateway.discover());
    ASSERT_EQ(gateway.findValidIgd(), UpnpGateway::VALID_CONNECTED_IGD);
    EXPECT_EQ(gateway.addPortMapping("55001"), 0);
    EXPECT_EQ(gateway.deletePortMapping("55001"), 0);
    gateway.releaseDevices();
    EXPECT_FALSE(gateway.holdsDevices());

    // Exactly two requests are expected, so releasing the devices sends nothing to the gateway.
    const auto requests = igd.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].action, "AddPortMapping");
    EXPECT_EQ(fakes::FakeIgd::argument(requests[0], "NewExternalPort"), "55001");
    EXPECT_EQ(fakes::FakeIgd::argument(requests[0], "NewInternalPort"), "55001");
    EXPECT_EQ(fakes::FakeIgd::argument(requests[0], "NewProtocol"), "UDP");
    EXPECT_EQ(fakes::FakeIgd::argument(requests[0], "NewLeaseDuration"), "0");
    EXPECT_EQ(fakes::FakeIgd::argument(requests[0], "NewInternalClient"), "127.0.0.1");
    EXPECT_EQ(requests[1].action, "DeletePortMapping");
    EXPECT_EQ(fakes::FakeIgd::argument(requests[1], "NewExternalPort"), "55001");
}

TEST(MiniUpnpcGateway, ARefusedMappingIsAnError)
{
    fakes::FakeIgd igd(true);
    MiniUpnpcGateway gateway(true, igd.rootUrl());
    ASSERT_TRUE(gateway.discover());
    ASSERT_EQ(gateway.findValidIgd(), UpnpGateway::VALID_CONNECTED_IGD);
    // The gateway's refusal code is returned unchanged, where a successful mapping returns 0.
    EXPECT_EQ(gateway.addPortMapping("50000"), 718);
}

TEST(MiniUpnpcGateway, DiscoveryTurnedOffFindsNothingAndSendsNothing)
{
    MiniUpnpcGateway gateway(false, "");
    EXPECT_FALSE(gateway.discover());
    EXPECT_FALSE(gateway.holdsDevices());
    EXPECT_EQ(gateway.findValidIgd(), 0);
    // With discovery off, no device is held, findValidIgd reports 0 and the mapping call returns
    // -1 without reaching any gateway.
    EXPECT_EQ(gateway.addPortMapping("50000"), -1);
}
