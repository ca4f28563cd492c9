/*
 * Checks how UDP addresses and IPv4 addresses are judged valid, compared, written to the binary
 * archive and read back. Two helpers serialize records with network::serialize. tail() takes the
 * last bytes of an archive, where an address's eight-byte body ends up. readsWithAddressBody()
 * writes a wire_test::Composite, overwrites its address body in place and reports whether
 * deserializing the result still succeeds, which lets the port-range test feed hand-made bodies to
 * the reader.
 */
#include <stdexcept>
#include <string>

#include <boost/lexical_cast.hpp>
#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "WireRecords.h"
#include "engine/network/network/AsioUdpAddress.h"
#include "engine/network/network/Ipv4Address.h"
#include "engine/network/network/Serialization.h"
#include "engine/network/network/SteamUdpAddress.h"

using network::AsioUdpAddress;
using network::Ipv4Address;
using network::SteamUdpAddress;

namespace
{

// The bytes a record's archive ends with.
template <class T>
std::string tail(const T& record, std::size_t size)
{
    // The size argument must not exceed the archive's length, or substr below is asked to start
    // before the beginning.
    std::string archive;
    network::serialize(record, archive);
    return archive.substr(archive.size() - size);
}

// A composite whose address body is replaced by the given eight bytes.
bool readsWithAddressBody(const std::string& body)
{
    wire_test::Composite record;
    record.asio = boost::make_shared<AsioUdpAddress>("1.2.3.4", 5);
    std::string archive;
    network::serialize(record, archive);
    // The eight body bytes of the same address, written alone, serve as the pattern to look for
    // inside the composite's archive.
    const std::string original = tail(AsioUdpAddress("1.2.3.4", 5), 8);
    // find returns the first match, so the replacement below lands on the first place these bytes
    // occur in the archive.
    const std::size_t at = archive.find(original);
    EXPECT_NE(std::string::npos, at);
    // The replacement has the same length, so everything after the address body keeps its offset.
    archive.replace(at, 8, body);
    wire_test::Composite copy;
    try
    {
        // Any exception from reading counts as a refusal; only a completed read returns true.
        network::deserialize(archive, copy);
        return true;
    }
    catch (const std::exception&)
    {
        return false;
    }
}

} // namespace

TEST(UdpAddress, Validity)
{
    // A default-built address is invalid, while an all-zero IP with a nonzero port, or a real IP
    // with port 0, is still valid.
    EXPECT_FALSE(AsioUdpAddress().isValid());
    EXPECT_TRUE(AsioUdpAddress("0.0.0.0", 1).isValid());
    EXPECT_TRUE(AsioUdpAddress("10.0.0.1", 0).isValid());
    EXPECT_FALSE(SteamUdpAddress().isValid());
    EXPECT_TRUE(SteamUdpAddress(steam::SteamId(5, 1, 1, 1)).isValid());
}

TEST(UdpAddress, EqualityIsByKindThenValue)
{
    auto plain = boost::make_shared<AsioUdpAddress>("127.0.0.1", 55444);
    auto steam = boost::make_shared<SteamUdpAddress>(steam::SteamId(5, 1, 1, 1));
    // Addresses of different kinds are never equal, whichever side is asked, even before their
    // values are looked at.
    EXPECT_FALSE(plain->equals(steam));
    EXPECT_FALSE(steam->equals(plain));
    // A null other address compares unequal rather than failing.
    EXPECT_FALSE(plain->equals(nullptr));
    EXPECT_TRUE(plain->equals(boost::make_shared<AsioUdpAddress>("127.0.0.1", 55444)));
    EXPECT_FALSE(plain->equals(boost::make_shared<AsioUdpAddress>("127.0.0.1", 55445)));
    EXPECT_TRUE(steam->equals(boost::make_shared<SteamUdpAddress>(steam::SteamId(5, 1, 1, 1))));
    EXPECT_FALSE(steam->equals(boost::make_shared<SteamUdpAddress>(steam::SteamId(6, 1, 1, 1))));
}

TEST(UdpAddress, WireBodies)
{
    // The four IP bytes come in dotted order, then the port as a four-byte little-endian integer:
    // 55444 is 0xD894, so its bytes are 94 D8 00 00.
    EXPECT_EQ(std::string("\xC0\xA8\x00\x0A\x94\xD8\x00\x00", 8), tail(AsioUdpAddress("192.168.0.10", 55444), 8));
    // A default Steam address still writes a full eight-byte body, all zeros.
    EXPECT_EQ(std::string(8, '\0'), tail(SteamUdpAddress(), 8));
    EXPECT_EQ(std::string("\x2A\0\0\0\x01\0\x10\x01", 8), tail(SteamUdpAddress(steam::SteamId(42, 1, 1, 1)), 8));
}

TEST(UdpAddress, ReadingRefusesPortsOutsideTheRange)
{
    // Port bytes FF FF 00 00 read as 65535, the highest port, and are accepted.
    EXPECT_TRUE(readsWithAddressBody(std::string("\xC0\xA8\x00\x0A\xFF\xFF\x00\x00", 8)));
    // Bytes 00 00 01 00 read as 65536, one past the range, so reading throws.
    EXPECT_FALSE(readsWithAddressBody(std::string("\xC0\xA8\x00\x0A\x00\x00\x01\x00", 8)));
    // All four port bytes set give a value outside 0..65535 whether it is taken as signed or
    // unsigned, so this is refused too.
    EXPECT_FALSE(readsWithAddressBody(std::string("\xC0\xA8\x00\x0A\xFF\xFF\xFF\xFF", 8)));
    // The constructor applies the same range, throwing std::runtime_error instead of wrapping the
    // port.
    EXPECT_THROW(AsioUdpAddress("127.0.0.1", 65536), std::runtime_error);
    EXPECT_THROW(AsioUdpAddress("127.0.0.1", -1), std::runtime_error);
}

TEST(Ipv4Address, TextAndIntForms)
{
    Ipv4Address address;
    // Parts after the fourth are ignored.
    address.fromString("10.0.0.1.5");
    EXPECT_EQ("10.0.0.1", address.toString());
    // Each part wraps into a byte: 256 becomes 0 and -1 becomes 255, and a leading plus sign is
    // accepted.
    address.fromString("256.-1.+7.0");
    EXPECT_EQ("0.255.7.0", address.toString());
    // A part that is not a number, or an empty part, fails in boost::lexical_cast and its
    // exception passes through unchanged.
    EXPECT_THROW(address.fromString("10.0.x.1"), boost::bad_lexical_cast);
    EXPECT_THROW(address.fromString("10..0.1"), boost::bad_lexical_cast);
    // Fewer than four parts is a different error, std::invalid_argument.
    EXPECT_THROW(address.fromString("1.2.3"), std::invalid_argument);

    address.fromString("192.168.0.10");
    // The integer form puts the first octet in the lowest byte: 192, 168, 0, 10 become 0xC0, 0xA8,
    // 0x00, 0x0A read from the low end, giving 0x0A00A8C0.
    EXPECT_EQ(0x0A00A8C0, address.toInt());
    Ipv4Address back;
    back.fromInt(address.toInt());
    EXPECT_EQ("192.168.0.10", back.toString());
}
