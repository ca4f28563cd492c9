/*
 * Implements the fuzz check and its seeds. Each input is cut into read sizes and a stream, and the
 * stream is replayed through TcpFrameReader the way the TCP connection reads it: once in a single
 * read and once in the given read sizes. The check passes only when both runs give the same texts
 * and close verdict, and the texts are framed pieces cut in order from the stream's front. The
 * seeds combine real packets, legal odd frames and broken frames with a few prefixes that choose
 * the read sizes.
 */
#include "TcpFrameFuzzEntry.h"

#include <boost/make_shared.hpp>

#include "engine/core/boost_wrapper/Compression.h"
#include "engine/network/network/CrashReportFile.h"
#include "engine/network/network/KeepAliveAck.h"
#include "engine/network/network/TcpFrameReader.h"
#include "engine/network/network/TcpPacket.h"

namespace wire_test
{

namespace
{

// Each read size byte maps to 1 + byte % 64, so a read is 1 to 64 bytes.
const std::size_t MAX_READ = 64;

// The texts delivered before the stream stopped, and whether it ended in a close; equality
// compares both.
struct Outcome
{
    std::vector<std::string> texts;
    bool closed = false;

    bool operator==(const Outcome& other) const { return texts == other.texts && closed == other.closed; }
};

// What the TCP connection does with each read: every complete text is parsed
// and delivered; a bad frame or a text that does not parse closes it.
Outcome readStream(const std::string& stream, const std::vector<std::size_t>& reads)
{
    network::TcpFrameReader reader;
    Outcome outcome;
    std::size_t at = 0;
    // Read sizes are used in turn and capped by what remains: sizes {3, 5} on a 10-byte stream
    // append 3, 5 and then 2 bytes. An empty stream takes no turns and gives no texts and no
    // close.
    for (std::size_t turn = 0; at < stream.size(); ++turn)
    {
        const std::size_t size = std::min(reads[turn % reads.size()], stream.size() - at);
        reader.append(stream.data() + at, size);
        at += size;
        std::string text;
        network::TcpFrameReader::Result result;
        while ((result = reader.next(text)) == network::TcpFrameReader::PACKET)
        {
            // A text the reader framed but TcpPacket cannot parse leaves result at PACKET. That is
            // not NEED_MORE, so it closes the stream just as BAD_FRAME does.
            if (!network::TcpPacket().fromString(text))
                break;
            outcome.texts.push_back(text);
        }
        if (result != network::TcpFrameReader::NEED_MORE)
        {
            outcome.closed = true;
            break;
        }
    }
    return outcome;
}

// Every text is framed, and together they are the front of the stream.
bool cutFromTheFront(const Outcome& outcome, const std::string& stream)
{
    std::size_t at = 0;
    for (const std::string& text : outcome.texts)
    {
        // Each text must start with "<b>" and end with "<e>", with at least 6 bytes so the two
        // delimiters do not overlap.
        if (text.compare(0, 3, "<b>") != 0 || text.size() < 6 || text.compare(text.size() - 3, 3, "<e>") != 0)
            return false;
        // Texts must sit back to back from offset 0, so no stream bytes are skipped, repeated or
        // reordered.
        if (stream.compare(at, text.size(), text) != 0)
            return false;
        at += text.size();
    }
    return true;
}

template <class T>
std::string packetText(boost::shared_ptr<T> record)
{
    network::TcpPacket packet;
    packet.build(record);
    return packet.toString();
}

std::string withoutEnd(const std::string& text)
{
    // Drops the final three bytes, the "<e>", so the seeds can append bytes after a payload inside
    // the same frame.
    return text.substr(0, text.size() - 3);
}

} // namespace

bool tcpFramesAgree(const std::uint8_t* data, std::size_t size)
{
    // An empty input holds no stream, so there is nothing to compare.
    if (size == 0)
        return true;
    // For example, a first byte of 35 with 10 bytes of input gives 35 % 16 = 3 read sizes from
    // bytes 1 to 3 and a 6-byte stream from bytes 4 to 9. Capping at size - 1 keeps the read sizes
    // within the input.
    const std::size_t count = std::min<std::size_t>(data[0] % 16, size - 1);
    std::vector<std::size_t> reads;
    for (std::size_t i = 1; i <= count; ++i)
        reads.push_back(1 + data[i] % MAX_READ);
    if (reads.empty())
        reads.push_back(1);
    const std::string stream(reinterpret_cast<const char*>(data) + 1 + count, size - 1 - count);

    // One read of size + 1 bytes is capped to the whole stream, so the reference run appends
    // everything at once.
    const Outcome whole = readStream(stream, {stream.size() + 1});
    return whole == readStream(stream, reads) && cutFromTheFront(whole, stream);
}

std::vector<std::string> tcpFrameSeeds()
{
    auto report = boost::make_shared<network::CrashReportFile>();
    report->fileName = "0f3a.dmp";
    report->version = "1.10b";
    // The explicit length keeps the embedded zero bytes. The data also holds the delimiter pair,
    // which must not split the frame.
    report->data = std::string("MDMP\0\0\1<e><b>", 13);
    const std::string ack = packetText(boost::make_shared<network::KeepAliveAck>());
    const std::string crash = packetText(report);
    std::string stored; // kept as it is, so the record's delimiters stand in the zlib stream
    boost_wrapper::compress("x<e>y<b>", stored, 0);

    // Eight streams times three prefixes give 24 seeds.
    const std::string streams[] = {
        ack,
        crash + ack,
        "<b>4 -1 <e>" + ack,
        withoutEnd(ack) + "junk<b><x><e>" + crash,
        "<b>4 -1 hello<e>" + ack,
        "<b>7 -1 " + stored + "<e>" + ack,
        ack + "junk" + ack,
        withoutEnd(crash),
    };
    // Each prefix becomes the front of the fuzz input, so its first byte sets how many of the
    // following bytes are read sizes.
    const std::string cuts[] = {std::string(1, '\0'), std::string("\3\6\77\20", 4), std::string("\1\2", 2)};
    std::vector<std::string> seeds;
    for (const std::string& stream : streams)
        for (const std::string& cut : cuts)
            seeds.push_back(cut + stream);
    return seeds;
}

} // namespace wire_test
