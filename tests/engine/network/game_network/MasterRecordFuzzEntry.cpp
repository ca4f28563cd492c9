/*
 * Fuzzes the records exchanged with the master server by turning one input into a UDP packet, a
 * TCP packet or a compressed archive, then rebuilding whichever record the label names. A rebuilt
 * record is read the way the clients read it through the use overloads. checkRewrite then aborts
 * if writing it back does not give the same payload. RECORD_LABELS is shared by the archive path
 * and the seeds: a seed's pick byte is an index into it, so the list's order decides which record
 * each seed names. masterRecordSeeds gives three inputs per record, one for each path.
 */
#include "MasterRecordFuzzEntry.h"

#include <algorithm>
#include <cstdlib>

#include <boost/make_shared.hpp>

#include "engine/core/steam/SteamId.h"
#include "engine/network/game_network/AsioUdpHandshake.h"
#include "engine/network/game_network/ExternalIpAddress.h"
#include "engine/network/game_network/ServerGreetings.h"
#include "engine/network/game_network/UdpPunchThroughRequest.h"
#include "engine/network/game_network/UdpPunchThroughResponse.h"
#include "engine/network/game_network/UpdateAsioUdpAddress.h"
#include "engine/network/game_network/UserInfo.h"
#include "engine/network/network/AsioUdpPacket.h"
#include "engine/network/network/KeepAliveAck.h"
#include "engine/network/network/PingResponse.h"
#include "engine/network/network/TcpPacket.h"

namespace wire_test
{

namespace
{

using namespace game_network;
using network::AsioUdpAddress;

// What the clients read from each record.
void use(const boost::shared_ptr<network::UdpAddress>& address)
{
    // Only asks for validity: a generic address pointer offers nothing more to read here.
    if (address)
        address->isValid();
}

void use(const boost::shared_ptr<AsioUdpAddress>& address)
{
    // The endpoint is only turned into text when the address says it is valid, as a client would
    // check first.
    if (address && address->isValid())
        address->getEndpoint().address().to_string();
}

void use(const UserInfo& info)
{
    // Each address may be null: the empty UserInfo seed leaves all three unset, and each overload
    // checks before reading.
    use(info.steamAddress);
    use(info.publicAddress);
    use(info.localAddress);
    // Compares the two Asio addresses only when a public one exists.
    if (info.publicAddress)
        info.publicAddress->equals(info.localAddress);
}

void use(const ExternalIpAddress& external)
{
    external.address.toString();
}

void use(const AsioUdpHandshake& handshake)
{
    use(handshake.address);
}

void use(const UpdateAsioUdpAddress& update)
{
    use(update.address);
}

// Records with no overload above bind here through the base class, so they are only rebuilt and
// rewritten.
void use(const network::Sendable&)
{
}

// A record written back must read back to the same bytes.
template <class T>
void checkRewrite(const boost::shared_ptr<T>& record)
{
    // The first write gives the reference payload; a fresh record read from it and written again
    // must match it byte for byte.
    network::TcpPacket first;
    first.build(record);
    auto copy = boost::make_shared<T>();
    // A record that has just read must also read its own output, so a failure here aborts like a
    // mismatch and the fuzzer reports it.
    if (!first.buildInto(copy))
        std::abort();
    network::TcpPacket second;
    second.build(copy);
    if (second.payload() != first.payload())
        std::abort();
}

template <class T>
void rebuildRecord(const network::Packet& packet)
{
    auto record = boost::make_shared<T>();
    // Damaged input that does not read is expected and is dropped quietly; only records that read
    // are used and checked.
    if (!packet.buildInto(record))
        return;
    use(*record);
    checkRewrite(record);
}

void rebuildRecordByLabel(const network::Packet& packet)
{
    // Labels outside the list are ignored, so a packet that parses but names no known record does
    // nothing more.
    switch (packet.label())
    {
    case ServerGreetings::LABEL: return rebuildRecord<ServerGreetings>(packet);
    case AsioUdpHandshake::LABEL: return rebuildRecord<AsioUdpHandshake>(packet);
    case UserInfo::LABEL: return rebuildRecord<UserInfo>(packet);
    case UpdateAsioUdpAddress::LABEL: return rebuildRecord<UpdateAsioUdpAddress>(packet);
    case ExternalIpAddress::LABEL: return rebuildRecord<ExternalIpAddress>(packet);
    case UdpPunchThroughRequest::LABEL: return rebuildRecord<UdpPunchThroughRequest>(packet);
    case UdpPunchThroughResponse::LABEL: return rebuildRecord<UdpPunchThroughResponse>(packet);
    case network::KeepAliveAck::LABEL: return rebuildRecord<network::KeepAliveAck>(packet);
    case network::PingRequest::LABEL: return rebuildRecord<network::PingRequest>(packet);
    case network::PingResponse::LABEL: return rebuildRecord<network::PingResponse>(packet);
    case network::SteamUdpAddress::LABEL: return rebuildRecord<network::SteamUdpAddress>(packet);
    default: return;
    }
}

// The order matters: addRecordSeeds stores a record's index in this list as its pick byte, and
// rebuildRecordArchive looks the index up again.
const int RECORD_LABELS[] = {ServerGreetings::LABEL,         AsioUdpHandshake::LABEL,       UserInfo::LABEL,
                      UpdateAsioUdpAddress::LABEL,    ExternalIpAddress::LABEL,      UdpPunchThroughRequest::LABEL,
                      UdpPunchThroughResponse::LABEL, network::KeepAliveAck::LABEL,  network::PingRequest::LABEL,
                      network::PingResponse::LABEL,   network::SteamUdpAddress::LABEL};
// Eleven labels, so a pick byte wraps around: pick 13 gives 13 % 11 = 2, which is UserInfo.
const std::size_t RECORD_LABEL_COUNT = sizeof RECORD_LABELS / sizeof RECORD_LABELS[0];

// Skips zlib's checksum so that the archive reader itself meets the damage.
void rebuildRecordArchive(std::uint8_t pick, const std::string& archive)
{
    std::string payload;
    // The fuzzer's bytes are compressed here, so a damaged archive still arrives inside a valid
    // compressed payload.
    boost_wrapper::compress(archive, payload, 1);
    network::TcpPacket packet;
    // Packet text is assembled by hand from the framing markers, the chosen label, id -1 and the
    // payload; only text that parses goes on to be rebuilt.
    if (packet.fromString(network::TcpPacket::BEGIN + std::to_string(RECORD_LABELS[pick % RECORD_LABEL_COUNT]) + " -1 " + payload +
                          network::TcpPacket::END))
        rebuildRecordByLabel(packet);
}

template <class T>
void addRecordSeeds(std::vector<std::string>& seeds, boost::shared_ptr<T> record)
{
    std::string archive;
    network::serialize(*record, archive);
    // The index of the record's label in RECORD_LABELS, which becomes the archive seed's pick
    // byte.
    const std::size_t pick = std::find(RECORD_LABELS, RECORD_LABELS + RECORD_LABEL_COUNT, record->label()) - RECORD_LABELS;
    // Archive seed: leading byte 2, then the pick byte, then the raw archive, matching the branch
    // in fuzzMasterRecord that uses data[1] as pick.
    seeds.push_back(std::string("\2") + static_cast<char>(pick) + archive);

    // The datagram packet needs an address to be built, but only its text goes into the seed.
    network::AsioUdpPacket datagram(boost::make_shared<AsioUdpAddress>());
    datagram.build(record);
    // Leading byte 0 sends this seed down the UDP path, and the byte 1 below sends the next one
    // down the TCP path.
    seeds.push_back('\0' + datagram.toString());
    network::TcpPacket stream;
    stream.build(record);
    seeds.push_back('\1' + stream.toString());
}

boost::shared_ptr<UserInfo> fullUserInfo()
{
    auto info = boost::make_shared<UserInfo>();
    // Fills all three addresses, unlike a default UserInfo, so both the set and the unset cases
    // get seeds.
    info->steamAddress = boost::make_shared<network::SteamUdpAddress>(steam::SteamId(42, 1, 1, 1));
    info->publicAddress = boost::make_shared<AsioUdpAddress>("203.0.113.7", 40000);
    info->localAddress = boost::make_shared<AsioUdpAddress>("192.168.1.20", 55444);
    info->userId = 12;
    return info;
}

} // namespace

int fuzzMasterRecord(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    // The selector byte is dropped; the archive path also drops the pick byte through substr(1).
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    // Bit 1 is tested first, so selector 3 also takes the archive path; a selector byte alone,
    // with no pick byte, does nothing.
    if (data[0] & 2)
    {
        if (size > 1)
            rebuildRecordArchive(data[1], text.substr(1));
    }
    else if (data[0] & 1)
    {
        network::TcpPacket packet;
        if (packet.fromString(text))
            rebuildRecordByLabel(packet);
    }
    else
    {
        network::AsioUdpPacket packet(boost::make_shared<AsioUdpAddress>());
        if (packet.fromString(text))
            rebuildRecordByLabel(packet);
    }
    // Every path returns 0; failures show up only as an abort inside checkRewrite.
    return 0;
}

std::vector<std::string> masterRecordSeeds()
{
    // Thirteen records at three seeds each: 39 inputs, with handshakes and user infos both filled
    // and empty.
    std::vector<std::string> seeds;
    addRecordSeeds(seeds, boost::make_shared<ServerGreetings>("Welcome", 17));
    addRecordSeeds(seeds, boost::make_shared<AsioUdpHandshake>(boost::make_shared<AsioUdpAddress>("10.0.0.2", 61000), 17));
    addRecordSeeds(seeds, boost::make_shared<AsioUdpHandshake>());
    addRecordSeeds(seeds, fullUserInfo());
    addRecordSeeds(seeds, boost::make_shared<UserInfo>());
    addRecordSeeds(seeds, boost::make_shared<UpdateAsioUdpAddress>(12, boost::make_shared<AsioUdpAddress>("198.51.100.3", 2)));
    network::Ipv4Address external;
    external.fromString("203.0.113.7");
    addRecordSeeds(seeds, boost::make_shared<ExternalIpAddress>(external));
    addRecordSeeds(seeds, boost::make_shared<UdpPunchThroughRequest>(12));
    addRecordSeeds(seeds, boost::make_shared<UdpPunchThroughResponse>(13));
    addRecordSeeds(seeds, boost::make_shared<network::KeepAliveAck>());
    addRecordSeeds(seeds, boost::make_shared<network::PingRequest>(-3));
    addRecordSeeds(seeds, boost::make_shared<network::PingResponse>(boost::make_shared<network::PingRequest>(9)));
    addRecordSeeds(seeds, boost::make_shared<network::SteamUdpAddress>(steam::SteamId(7, 1, 1, 1)));
    return seeds;
}

} // namespace wire_test
