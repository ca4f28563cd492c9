/*
 * Pins down the packet format byte by byte. Building a packet writes a record into a boost binary
 * archive, compresses it with zlib at level 9 and stores the result as the payload, under the
 * record's label. buildInto reverses this and fills an existing record. It returns false for
 * payloads it cannot read and throws for null targets or a label mismatch. Helpers compress and
 * decompress payloads by hand, fake arriving datagrams, and send records through the TcpPacket
 * text form and back. The expected bytes are spelled out so that any change in archive flags or
 * compression level shows up.
 */
#include <stdexcept>
#include <string>

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "WireRecords.h"
#include "engine/core/boost_wrapper/Compression.h"
#include "engine/network/network/AsioUdpPacket.h"
#include "engine/network/network/CrashReportFile.h"
#include "engine/network/network/KeepAliveAck.h"
#include "engine/network/network/PingResponse.h"
#include "engine/network/network/TcpPacket.h"

using network::AsioUdpAddress;
using network::AsioUdpPacket;
using network::TcpPacket;

namespace build_test
{


// Every archive in these tests starts with these 36 bytes, so the expected bodies are written as
// HEADER plus what follows.
const std::string HEADER("\x16\0\0\0serialization::archive\x0a\0\x04\x04\x04\x08\x01\0\0\0", 36);

std::string inflated(const network::Packet& packet)
{
    std::string out;
    // Fails the calling test, instead of throwing, if the payload is not a zlib stream it can
    // inflate.
    EXPECT_TRUE(boost_wrapper::decompress(packet.payload(), out));
    return out;
}

std::string deflated(const std::string& bytes)
{
    std::string out;
    // Level 9 matches what building a packet uses, so a hand-made payload has the same shape as a
    // built one.
    EXPECT_TRUE(boost_wrapper::compress(bytes, out, 9));
    return out;
}

AsioUdpPacket datagram()
{
    // A datagram addressed to a default address; nothing is sent, so its validity does not matter
    // here.
    return AsioUdpPacket(boost::make_shared<AsioUdpAddress>());
}

// A datagram that carries the given payload under the given label.
AsioUdpPacket received(int label, const std::string& payload)
{
    AsioUdpPacket packet = datagram();
    // Parsed text "<label> -1 <payload>" stands for an unreliable datagram that just arrived.
    EXPECT_TRUE(packet.fromString(std::to_string(label) + " -1 " + payload));
    return packet;
}

template <class T>
boost::shared_ptr<T> roundTrip(boost::shared_ptr<T> record)
{
    TcpPacket sent;
    // The record goes all the way through: build, text form, parse, then buildInto a freshly made
    // T, so both directions are covered.
    sent.build(record);
    TcpPacket arrived;
    EXPECT_TRUE(arrived.fromString(sent.toString()));
    auto copy = boost::make_shared<T>();
    EXPECT_TRUE(arrived.buildInto(copy));
    return copy;
}

struct Failing : public network::Sendable
{
    int label() const override { return 97; }
    template <class Archive>
    void serialize(Archive&, const unsigned int)
    {
        // Makes serializing fail from inside the archive, so the test can check how build reports
        // a failure it did not cause itself.
        throw std::runtime_error("the record's own message");
    }
};


TEST(Build, KeepAliveAckIsTheHeaderAndItsClassInformation)
{
    AsioUdpPacket packet = datagram();
    packet.build(boost::make_shared<network::KeepAliveAck>());
    // An unsent datagram built from a record keeps id -1; only the label comes from the record.
    EXPECT_EQ(-4, packet.label());
    EXPECT_EQ(-1, packet.id());
    ASSERT_GE(packet.payload().size(), 2u);
    // 0x78 0xDA is the zlib header for maximum compression, which shows the payload is zlib at
    // level 9.
    EXPECT_EQ('\x78', packet.payload()[0]);
    EXPECT_EQ('\xDA', packet.payload()[1]);
    // A record with no fields still writes the header and five bytes of class information.
    EXPECT_EQ(HEADER + std::string(5, '\0'), inflated(packet));
}

TEST(Build, TrackedRecordCarriesItsObjectId)
{
    auto record = boost::make_shared<wire_test::Tracked>();
    record->value = 0x01020304;
    AsioUdpPacket packet = datagram();
    packet.build(record);
    // The value 0x01020304 ends the archive as 04 03 02 01, a little-endian int.
    EXPECT_EQ(HEADER + std::string("\x01\0\0\0\0\0\0\0\0\x04\x03\x02\x01", 13), inflated(packet));
}

TEST(Build, RecordBodiesFollowTheClassInformation)
{
    AsioUdpPacket ping = datagram();
    ping.build(boost::make_shared<network::PingRequest>(-2));
    // -2 is written as FE FF FF FF, a little-endian two's-complement int.
    EXPECT_EQ(HEADER + std::string("\0\0\0\0\0\xFE\xFF\xFF\xFF", 9), inflated(ping));

    auto report = boost::make_shared<network::CrashReportFile>();
    report->fileName = "a.dmp";
    report->version = "1.10b";
    report->data = std::string("\0M", 2);
    TcpPacket upload;
    upload.build(report);
    // Each string is a four-byte length then its bytes: "a.dmp" is 5, then "1.10b" is 5, then the
    // two bytes of data. The NUL inside data is kept.
    EXPECT_EQ(HEADER + std::string("\0\0\0\0\0", 5) + std::string("\x05\0\0\0a.dmp\x05\0\0\0" "1.10b\x02\0\0\0\0M", 24),
              inflated(upload));
}

// A whole datagram as it goes on the wire: label, id, and the level-9 zlib
// stream of the archive, byte for byte.
TEST(Build, APingDatagramsBytesAreFixed)
{
    AsioUdpPacket ping = datagram();
    ping.build(boost::make_shared<network::PingRequest>(-2));
    const unsigned char stream[] = {0x78, 0xda, 0x13, 0x63, 0x60, 0x60, 0x28, 0x4e, 0x2d, 0xca, 0x4c, 0xcc,
                                    0xc9, 0xac, 0x4a, 0x2c, 0xc9, 0xcc, 0xcf, 0xb3, 0xb2, 0x4a, 0x2c, 0x4a,
                                    0xce, 0xc8, 0x2c, 0x4b, 0xe5, 0x62, 0x60, 0x61, 0x61, 0xe1, 0x60, 0x64,
                                    0x80, 0x82, 0x7f, 0xff, 0xff, 0xff, 0x07, 0x00, 0x1e, 0xcc, 0x0d, 0x05};
    // The label and id are plain text separated by spaces, and the compressed bytes follow with
    // nothing in between.
    EXPECT_EQ("-5 -1 " + std::string(reinterpret_cast<const char*>(stream), sizeof stream), ping.toString());
}

TEST(Build, SameRecordGivesSameBytesAndKeepsTheId)
{
    auto record = boost::make_shared<network::PingRequest>(5);
    TcpPacket a, b;
    a.build(record);
    b.build(record);
    // Building the same record twice gives identical payloads, so the output is deterministic.
    EXPECT_EQ(a.payload(), b.payload());
    // Building a TcpPacket never assigns an id; it stays -1.
    EXPECT_EQ(-1, a.id());
}

TEST(Build, FailuresKeepTheirTexts)
{
    TcpPacket packet;
    try
    {
        // A null record throws before anything is written.
        packet.build(boost::shared_ptr<network::PingRequest>());
        FAIL();
    }
    catch (const std::runtime_error& error)
    {
        EXPECT_STREQ("Tried to build packet from a null object!", error.what());
    }
    // After the failed build the packet still has label 0, id -1 and an empty payload between its
    // text markers.
    EXPECT_EQ("<b>0 -1 <e>", packet.toString());

    try
    {
        packet.build(boost::make_shared<Failing>());
        FAIL();
    }
    catch (const std::runtime_error& error)
    {
        // The record's own exception text is replaced by a fixed message from build.
        EXPECT_STREQ("Failed serializing object for packet!", error.what());
    }
    // A build that fails part way leaves no partial payload behind.
    EXPECT_TRUE(packet.payload().empty());
}

TEST(BuildInto, WrongTargetsThrowWithBothLabels)
{
    TcpPacket packet;
    packet.build(boost::make_shared<network::PingResponse>());
    try
    {
        packet.buildInto(boost::make_shared<network::PingRequest>());
        FAIL();
    }
    catch (const std::runtime_error& error)
    {
        // The message shows the packet's label, -6 for a ping response, and the target's label, -5
        // for a ping request.
        EXPECT_STREQ("Packet tried to build an object into the wrong class! Source label = -6, Dest label = -5",
                     error.what());
    }
    try
    {
        packet.buildInto(boost::shared_ptr<network::PingResponse>());
        FAIL();
    }
    catch (const std::runtime_error& error)
    {
        EXPECT_STREQ("Packet tried to build into a null object!", error.what());
    }
}

TEST(BuildInto, BadPayloadsGiveFalse)
{
    std::string archive;
    network::serialize(network::PingRequest(9), archive);
    // Empty, not zlib, a cut-off stream, an archive missing its last byte, one cut inside the
    // 36-byte header, and one with a byte pushed in front.
    const std::string cases[] = {
        "",
        "not zlib",
        deflated(archive).substr(0, 10),
        deflated(archive.substr(0, archive.size() - 1)),
        deflated(archive.substr(0, 20)),
        deflated("x" + archive),
    };
    for (const std::string& payload : cases)
    {
        auto request = boost::make_shared<network::PingRequest>(77);
        // Each bad payload gives false rather than an exception, even though the label matches.
        EXPECT_FALSE(received(-5, payload).buildInto(request));
    }
    auto untouched = boost::make_shared<network::PingRequest>(77);
    EXPECT_FALSE(received(-5, "").buildInto(untouched));
    // A failed read leaves the target's fields as they were.
    EXPECT_EQ(77, untouched->value);
}

TEST(BuildInto, TrailingBytesAreIgnored)
{
    std::string archive;
    network::serialize(network::PingRequest(9), archive);
    auto request = boost::make_shared<network::PingRequest>();
    // Extra bytes after the record inside the archive, and after the end of the zlib stream, are
    // both ignored.
    EXPECT_TRUE(received(-5, deflated(archive + "tail") + "after the stream").buildInto(request));
    EXPECT_EQ(9, request->value);
}

TEST(BuildInto, InflationStopsAtTheKindsCap)
{
    auto report = boost::make_shared<network::CrashReportFile>();
    // The data alone reaches the datagram limit, so with the archive header and lengths added the
    // inflated archive is larger than that limit.
    report->data.assign(boost_wrapper::DATAGRAM_DECOMPRESS_LIMIT, 'z');
    TcpPacket big;
    big.build(report);
    // Read as a datagram, inflation stops at the limit and buildInto returns false.
    EXPECT_FALSE(received(-7, big.payload()).buildInto(boost::make_shared<network::CrashReportFile>()));
    TcpPacket arrived;
    ASSERT_TRUE(arrived.fromString(big.toString()));
    auto copy = boost::make_shared<network::CrashReportFile>();
    // The same payload read as a TcpPacket is allowed to inflate further and restores the data
    // completely.
    EXPECT_TRUE(arrived.buildInto(copy));
    EXPECT_EQ(report->data, copy->data);
}

TEST(BuildInto, EveryTransportRecordRoundTrips)
{
    EXPECT_EQ(23, roundTrip(boost::make_shared<network::PingRequest>(23))->value);
    auto request = boost::make_shared<network::PingRequest>(-8);
    // A response made from a request carries the request's value, -8, through the round trip.
    EXPECT_EQ(-8, roundTrip(boost::make_shared<network::PingResponse>(request))->value);
    roundTrip(boost::make_shared<network::KeepAliveAck>());

    auto report = boost::make_shared<network::CrashReportFile>();
    report->fileName = "id.dmp";
    report->version = "1.10b";
    // The data contains NUL bytes and the text "<e>", and still survives the TcpPacket text form.
    report->data = std::string("\0\1\2 <e>", 7);
    auto reportCopy = roundTrip(report);
    EXPECT_EQ(report->fileName, reportCopy->fileName);
    EXPECT_EQ(report->version, reportCopy->version);
    EXPECT_EQ(report->data, reportCopy->data);

    // 65535, the highest port, survives the round trip.
    auto asio = boost::make_shared<AsioUdpAddress>("10.1.2.3", 65535);
    EXPECT_TRUE(roundTrip(asio)->equals(asio));
    auto steam = boost::make_shared<network::SteamUdpAddress>(steam::SteamId(99, 1, 1, 1));
    EXPECT_TRUE(roundTrip(steam)->equals(steam));
}

TEST(BuildInto, NestedRecordsListsAndSharedPointersRoundTrip)
{
    auto record = boost::make_shared<wire_test::Composite>();
    record->name = "name";
    record->number = 7;
    record->big = -(1LL << 50);
    record->ratio = 2.5f;
    record->flag = true;
    record->colour = wire_test::GREEN;
    record->point.y = 3;
    record->first = boost::make_shared<wire_test::Point>();
    record->first->x = 1;
    // Two pointers to one Point; the archive tracks it so that it is written only once.
    record->second = record->first;
    record->ids = {5, 6};
    record->scores = {-1};
    record->allowed = {false, true, true, false};
    record->points.add(record->first);
    record->points.add(boost::make_shared<wire_test::Point>());
    // A null entry in a list is kept as null, not dropped.
    record->tracked = {boost::make_shared<wire_test::Tracked>(), nullptr};
    record->asio = boost::make_shared<AsioUdpAddress>("127.0.0.1", 1);

    auto copy = roundTrip(record);
    EXPECT_EQ("name", copy->name);
    EXPECT_EQ(7, copy->number);
    EXPECT_EQ(record->big, copy->big);
    EXPECT_EQ(2.5f, copy->ratio);
    EXPECT_TRUE(copy->flag);
    EXPECT_EQ(wire_test::GREEN, copy->colour);
    EXPECT_EQ(record->point, copy->point);
    ASSERT_TRUE(copy->first);
    EXPECT_EQ(1, copy->first->x);
    // Shared identity survives: both pointers point at one restored object, not at two copies.
    EXPECT_EQ(copy->first, copy->second) << "one record written once";
    EXPECT_EQ(record->ids, copy->ids);
    EXPECT_EQ(record->scores, copy->scores);
    EXPECT_EQ(record->allowed, copy->allowed);
    ASSERT_EQ(2u, copy->points.size());
    EXPECT_EQ(copy->first, copy->points.front());
    ASSERT_EQ(2u, copy->tracked.size());
    EXPECT_TRUE(copy->tracked[0]);
    EXPECT_FALSE(copy->tracked[1]);
    EXPECT_TRUE(copy->asio->equals(record->asio));
    // steam was never set, so it comes back null.
    EXPECT_FALSE(copy->steam);

    // A default Composite, with every list empty and every pointer null, also round trips.
    auto empty = roundTrip(boost::make_shared<wire_test::Composite>());
    EXPECT_TRUE(empty->name.empty());
    EXPECT_TRUE(empty->ids.empty());
    EXPECT_TRUE(empty->points.empty());
}

} // namespace build_test
