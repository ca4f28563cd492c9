/*
 * Checks the byte layout and round trips of the game network records. body builds a TCP packet,
 * decompresses its payload and strips a fixed archive preamble, leaving just the record's fields
 * to compare with expected bytes. roundTrip sends a record through packet text and reads it into a
 * fresh record, so both the framing and the serialization are exercised.
 */
#include <string>

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "engine/core/boost_wrapper/Compression.h"
#include "engine/core/steam/LocalSteamApi.h"
#include "engine/network/game_network/AsioUdpHandshake.h"
#include "engine/network/game_network/ExternalIpAddress.h"
#include "engine/network/game_network/ServerGreetings.h"
#include "engine/network/game_network/UdpPunchThroughRequest.h"
#include "engine/network/game_network/UdpPunchThroughResponse.h"
#include "engine/network/game_network/UpdateAsioUdpAddress.h"
#include "engine/network/game_network/UserInfo.h"
#include "engine/network/network/TcpPacket.h"

namespace records_test
{


// The archive header and the class information of a record without pointers.
const std::string PREAMBLE =
    std::string("\x16\0\0\0serialization::archive\x0a\0\x04\x04\x04\x08\x01\0\0\0", 36) + std::string(5, '\0');

template <class T>
std::string body(boost::shared_ptr<T> record)
{
    network::TcpPacket packet;
    packet.build(record);
    EXPECT_EQ(packet.label(), T::LABEL);
    std::string archive;
    EXPECT_TRUE(boost_wrapper::decompress(packet.payload(), archive));
    // Returns a readable marker instead of a wrong slice when the preamble differs, so the failing
    // expectation shows why.
    return archive.substr(0, PREAMBLE.size()) == PREAMBLE ? archive.substr(PREAMBLE.size()) : "no preamble";
}

template <class T>
boost::shared_ptr<T> roundTrip(boost::shared_ptr<T> record)
{
    network::TcpPacket sent;
    sent.build(record);
    network::TcpPacket arrived;
    // Goes through the full packet text rather than only the payload, so the framing also has to
    // parse.
    EXPECT_TRUE(arrived.fromString(sent.toString()));
    auto copy = boost::make_shared<T>();
    EXPECT_TRUE(arrived.buildInto(copy));
    return copy;
}

std::string text(const boost::shared_ptr<network::AsioUdpAddress>& address)
{
    // A null address prints "none", which lets the tests assert that an unset field stays unset.
    return address ? address->getEndpoint().address().to_string() + ":" +
                         std::to_string(address->getEndpoint().port())
                   : "none";
}


TEST(GameNetworkRecords, FlatBodiesAreTheirFieldsInOrder)
{
    // The fields come in declaration order, with each integer written as four bytes, low byte
    // first.
    EXPECT_EQ(body(boost::make_shared<game_network::ServerGreetings>("hi", 7)),
              std::string("\x02\0\0\0hi\x07\0\0\0", 10));
    network::Ipv4Address address;
    address.fromString("10.20.30.40");
    EXPECT_EQ(body(boost::make_shared<game_network::ExternalIpAddress>(address)), "\x0a\x14\x1e\x28")
        << "the dotted numbers from left to right";
    EXPECT_EQ(body(boost::make_shared<game_network::UdpPunchThroughRequest>(9)), std::string("\x09\0\0\0", 4));
    // A negative id is written as four bytes of two's complement, so -2 becomes FE FF FF FF.
    EXPECT_EQ(body(boost::make_shared<game_network::UdpPunchThroughResponse>(-2)), "\xFE\xFF\xFF\xFF");
}

TEST(GameNetworkRecords, RecordsWithAddressesRoundTripAlsoWithEmptyOnes)
{
    auto info = boost::make_shared<game_network::UserInfo>();
    info->steamAddress = boost::make_shared<network::SteamUdpAddress>(steam::LocalSteamApi::userId(5));
    info->publicAddress = boost::make_shared<network::AsioUdpAddress>("1.2.3.4", 55888);
    info->userId = 12;
    auto infoCopy = roundTrip(info);
    ASSERT_TRUE(infoCopy->steamAddress);
    EXPECT_EQ(infoCopy->steamAddress->getSteamId(), steam::LocalSteamApi::userId(5));
    EXPECT_EQ(text(infoCopy->publicAddress), "1.2.3.4:55888");
    // The local address was never set and must read back as null, not as some default address.
    EXPECT_EQ(text(infoCopy->localAddress), "none");
    EXPECT_EQ(infoCopy->userId, 12);

    auto handshake = roundTrip(boost::make_shared<game_network::AsioUdpHandshake>(
        boost::make_shared<network::AsioUdpAddress>("192.168.0.2", 50001), 7));
    EXPECT_EQ(text(handshake->address), "192.168.0.2:50001");
    EXPECT_EQ(handshake->id, 7);

    auto update = roundTrip(boost::make_shared<game_network::UpdateAsioUdpAddress>(
        3, boost::make_shared<network::AsioUdpAddress>("5.6.7.8", 4002)));
    EXPECT_EQ(update->userId, 3);
    EXPECT_EQ(text(update->address), "5.6.7.8:4002");
}

} // namespace records_test
