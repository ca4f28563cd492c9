/*
 * Drives the packet fuzzer. The first byte of an input picks TCP or plain UDP parsing, and a text
 * that parses is rebuilt into the record type its label names; the rebuilt record is then thrown
 * away. The seeds are made the other way round: each record is packed into both kinds of packet,
 * and its text is prefixed with the byte that makes fuzzPacket pick that kind again. Every seed
 * therefore parses and reaches a rebuild.
 */
#include "PacketFuzzEntry.h"

#include <boost/make_shared.hpp>

#include "WireRecords.h"
#include "engine/network/network/AsioUdpPacket.h"
#include "engine/network/network/CrashReportFile.h"
#include "engine/network/network/KeepAliveAck.h"
#include "engine/network/network/PingResponse.h"
#include "engine/network/network/TcpPacket.h"

namespace wire_test
{

namespace
{

template <class T>
void rebuild(const network::Packet& packet)
{
    // The result of buildInto is dropped: a text that fails to build is an accepted outcome, and
    // only a crash, leak or throw counts.
    packet.buildInto(boost::make_shared<T>());
}

void rebuildByLabel(const network::Packet& packet)
{
    // Labels not listed fall to the default and are not rebuilt, so a parsed packet with an
    // unknown label ends here.
    switch (packet.label())
    {
    case network::AsioUdpAddress::LABEL: return rebuild<network::AsioUdpAddress>(packet);
    case network::SteamUdpAddress::LABEL: return rebuild<network::SteamUdpAddress>(packet);
    case network::KeepAliveAck::LABEL: return rebuild<network::KeepAliveAck>(packet);
    case network::PingRequest::LABEL: return rebuild<network::PingRequest>(packet);
    case network::PingResponse::LABEL: return rebuild<network::PingResponse>(packet);
    case network::CrashReportFile::LABEL: return rebuild<network::CrashReportFile>(packet);
    case Tracked::LABEL: return rebuild<Tracked>(packet);
    case Composite::LABEL: return rebuild<Composite>(packet);
    default: return;
    }
}

template <class T>
void addSeeds(std::vector<std::string>& seeds, boost::shared_ptr<T> record)
{
    network::AsioUdpPacket datagram(boost::make_shared<network::AsioUdpAddress>());
    datagram.build(record);
    // '\0' is even and '\1' is odd, matching fuzzPacket's test of the first byte's low bit.
    seeds.push_back('\0' + datagram.toString());
    network::TcpPacket stream;
    stream.build(record);
    seeds.push_back('\1' + stream.toString());
}

boost::shared_ptr<Composite> fullComposite()
{
    auto record = boost::make_shared<Composite>();
    record->name = "lobby";
    record->number = -12;
    record->big = 1LL << 40;
    record->ratio = 0.5f;
    record->flag = true;
    record->colour = BLUE;
    record->first = boost::make_shared<Point>();
    // second points at the same object as first, and points adds first again, so the packed text
    // must express one object reached from several fields.
    record->second = record->first;
    record->ids = {1, 2, 3};
    record->scores = {4, 5};
    record->allowed = {true, false, true, true};
    record->points.add(boost::make_shared<Point>());
    record->points.add(record->first);
    record->tracked.push_back(boost::make_shared<Tracked>());
    record->asio = boost::make_shared<network::AsioUdpAddress>("127.0.0.1", 55444);
    record->steam = boost::make_shared<network::SteamUdpAddress>(steam::SteamId(7, 1, 1, 1));
    return record;
}

} // namespace

int fuzzPacket(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    // The kind byte is skipped. An input of size 1 gives an empty text, which still goes to
    // fromString.
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] & 1)
    {
        network::TcpPacket packet;
        if (packet.fromString(text))
            rebuildByLabel(packet);
    }
    else
    {
        network::AsioUdpPacket packet(boost::make_shared<network::AsioUdpAddress>());
        if (packet.fromString(text))
            rebuildByLabel(packet);
    }
    return 0;
}

std::vector<std::string> packetSeeds()
{
    std::vector<std::string> seeds;
    addSeeds(seeds, boost::make_shared<network::AsioUdpAddress>("192.168.0.10", 55444));
    addSeeds(seeds, boost::make_shared<network::SteamUdpAddress>(steam::SteamId(42, 1, 1, 1)));
    addSeeds(seeds, boost::make_shared<network::KeepAliveAck>());
    addSeeds(seeds, boost::make_shared<network::PingRequest>(17));
    addSeeds(seeds, boost::make_shared<network::PingResponse>(boost::make_shared<network::PingRequest>(-3)));
    auto report = boost::make_shared<network::CrashReportFile>();
    report->fileName = "0f3a.dmp";
    report->version = "1.10b";
    // The length is given explicitly so the embedded zero bytes stay in the data instead of ending
    // the string.
    report->data = std::string("MDMP\0\0\1", 7);
    addSeeds(seeds, report);
    addSeeds(seeds, boost::make_shared<Tracked>());
    addSeeds(seeds, boost::make_shared<Composite>());
    addSeeds(seeds, fullComposite());
    return seeds;
}

} // namespace wire_test
