/*
 * Pins the wire text of packets. A datagram is "label id payload" with single spaces, and a TCP
 * packet is the same text framed by <b> and <e>. Parsing is strict about signs, spaces and the int
 * range. The tests also cover the token reader that parsing builds on, the send cost a packet
 * charges, and what each transport kind reports for its address and framing.
 */
#include <string>

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "engine/network/network/AsioUdpAddress.h"
#include "engine/network/network/AsioUdpPacket.h"
#include "engine/network/network/SteamUdpAddress.h"
#include "engine/network/network/SteamUdpPacket.h"
#include "engine/network/network/TcpPacket.h"

using network::AsioUdpAddress;
using network::AsioUdpPacket;
using network::TcpPacket;

namespace
{

// A packet whose fields a test can set, as the kinds of the transports do.
template <class Kind>
class Settable : public Kind
{
public:
    using Kind::Kind;
    // The comma operator runs both protected setters in one expression; Settable exists only to
    // reach them.
    void set(int label, int id) { this->setLabel(label), this->setId(id); }
};

AsioUdpPacket datagram()
{
    return AsioUdpPacket(boost::make_shared<AsioUdpAddress>());
}

} // namespace

TEST(Packet, TextIsLabelIdAndPayload)
{
    TcpPacket stream;
    EXPECT_TRUE(stream.fromString("<b>4 -1 xyz<e>"));
    EXPECT_EQ(std::string("<b>4 -1 xyz<e>"), stream.toString());
    // 3 framing characters, plus 8 for "4 -1 xyz", plus 3 more, gives 14.
    EXPECT_EQ(14u, stream.toString().size());

    Settable<AsioUdpPacket> empty(boost::make_shared<AsioUdpAddress>());
    empty.set(12, -1);
    // The space after the id is written even when the payload is empty.
    EXPECT_EQ("12 -1 ", empty.toString());

    Settable<AsioUdpPacket> ack(boost::make_shared<AsioUdpAddress>());
    ack.set(-3, 17);
    EXPECT_EQ("-3 17 ", ack.toString());
    EXPECT_TRUE(ack.isAck());
    // Label -3 marks an acknowledgement, and an id other than -1 makes it reliable; compare the
    // "-3 -1 " packet further down, which is an acknowledgement but not reliable.
    EXPECT_TRUE(ack.isReliable());
}

TEST(Packet, DatagramParseTable)
{
    struct Case
    {
        std::string text;
        bool parses;
        int label, id;
        std::string payload;
    };
    // "7 8  x" keeps " x" because exactly one space is consumed after the id. A leading or doubled
    // space fails. 2147483648 overflows int and fails, while -2147483648 fits. The literal "1 2 a
    // b\0c" becomes a std::string that ends at its zero, but the length-given string keeps it.
    const Case cases[] = {
        {"", false, 0, 0, ""},
        {"7", false, 0, 0, ""},
        {"7 ", false, 0, 0, ""},
        {"7 8", true, 7, 8, ""},
        {"7 8 ", true, 7, 8, ""},
        {"7 8  x", true, 7, 8, " x"},
        {"7  8", false, 0, 0, ""},
        {" 7 8", false, 0, 0, ""},
        {"<b>4 -1 a<e>", false, 0, 0, ""},
        {"2147483648 1 ", false, 0, 0, ""},
        {"-2147483648 1 ", true, -2147483648, 1, ""},
        {"2147483647 -1 ", true, 2147483647, -1, ""},
        {"+5 007 p", true, 5, 7, "p"},
        {"-0 1 ", true, 0, 1, ""},
        {"5\t 1 ", false, 0, 0, ""},
        {"- 1 ", false, 0, 0, ""},
        {"+-1 1 ", false, 0, 0, ""},
        {"1 2 a b\0c", true, 1, 2, "a b"},
        {std::string("1 2 a\0b", 7), true, 1, 2, std::string("a\0b", 3)},
    };
    for (const Case& c : cases)
    {
        AsioUdpPacket packet = datagram();
        ASSERT_EQ(c.parses, packet.fromString(c.text)) << c.text;
        if (!c.parses)
        {
            // A failed parse leaves no payload behind.
            EXPECT_TRUE(packet.payload().empty()) << c.text;
            continue;
        }
        EXPECT_EQ(c.label, packet.label()) << c.text;
        EXPECT_EQ(c.id, packet.id()) << c.text;
        EXPECT_EQ(c.payload, packet.payload()) << c.text;
    }
}

TEST(Packet, TcpFramesAreStrippedOnlyAtTheEnds)
{
    TcpPacket packet;
    // Only one <b> at the front and one <e> at the end are removed, so an <e> inside the payload
    // survives.
    ASSERT_TRUE(packet.fromString("<b>4 -1 a<e>b<e>"));
    EXPECT_EQ(4, packet.label());
    EXPECT_EQ(-1, packet.id());
    EXPECT_EQ("a<e>b", packet.payload());

    EXPECT_FALSE(TcpPacket().fromString("<b>4 -1 a"));
    EXPECT_FALSE(TcpPacket().fromString("4 -1 a<e>"));
    // Nothing lies between the frames, so there is no label and the parse fails.
    EXPECT_FALSE(TcpPacket().fromString("<b><e>"));
}

TEST(Packet, ReadTokenStopsAtTheFirstSpaceOnly)
{
    std::string text = "ab\tc d e";
    // Only ' ' separates tokens: the tab stays inside the token, and the separating space is
    // consumed with it.
    EXPECT_EQ("ab\tc", network::Packet::readToken(text));
    EXPECT_EQ("d e", text);
    text = " x";
    // A leading space yields an empty token. When no space is left, the whole rest becomes the
    // token and the text empties.
    EXPECT_EQ("", network::Packet::readToken(text));
    EXPECT_EQ("x", text);
    EXPECT_EQ("x", network::Packet::readToken(text));
    EXPECT_EQ("", text);
}

TEST(Packet, SendCostCountsFourPerPayloadByte)
{
    AsioUdpPacket packet = datagram();
    EXPECT_EQ(32, packet.sendCost());
    ASSERT_TRUE(packet.fromString("1 -1 " + std::string(100, 'x')));
    // 32 plus 4 × 100 payload bytes gives 432.
    EXPECT_EQ(432, packet.sendCost());
}

TEST(Packet, KindsAndTheirAddresses)
{
    auto asio = boost::make_shared<AsioUdpAddress>("127.0.0.1", 5);
    AsioUdpPacket plain(asio);
    EXPECT_EQ(asio, plain.address());
    EXPECT_EQ(-1, plain.id());
    EXPECT_FALSE(plain.isReliable());
    ASSERT_TRUE(plain.fromString("-3 -1 "));
    EXPECT_TRUE(plain.isAck());
    EXPECT_FALSE(plain.isReliable());

    auto steam = boost::make_shared<network::SteamUdpAddress>();
    network::SteamUdpPacket overSteam(steam);
    EXPECT_EQ(steam, overSteam.address());
    std::pair<std::string, std::string> frame;
    // Steam packets carry no framing, so delimiters returns false for them.
    EXPECT_FALSE(overSteam.delimiters(frame));
    EXPECT_TRUE(TcpPacket().delimiters(frame));
    EXPECT_EQ(std::make_pair(std::string("<b>"), std::string("<e>")), frame);
}
