/*
 * Unit tests for TcpFrameReader fed directly with pieces of bytes. frame() builds "<b>label -1
 * payload<e>" around a compressed record. Feed appends the pieces one at a time, drains every
 * complete text after each append, and records the texts, whether a bad frame appeared and,
 * optionally, the text count after each piece. The tests cover where frames end (delimiters inside
 * payloads, split delimiters, trailing bytes), which headers are rejected, that a bad state
 * persists, and the inflate and length bounds.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/boost_wrapper/Compression.h"
#include "engine/network/network/TcpFrameReader.h"

using network::TcpFrameReader;

namespace
{

// Level 9 compresses; level 0 stores the record as it is, so its bytes appear literally in the
// payload.
std::string frame(int label, const std::string& record, int level = 9)
{
    std::string payload;
    boost_wrapper::compress(record, payload, level);
    return "<b>" + std::to_string(label) + " -1 " + payload + "<e>";
}

// Feeds the stream in the given pieces and collects what comes out.
struct Feed
{
    std::vector<std::string> texts;
    bool bad = false;

    explicit Feed(const std::vector<std::string>& pieces, std::vector<std::size_t>* afterEach = nullptr)
    {
        TcpFrameReader reader;
        for (const std::string& piece : pieces)
        {
            reader.append(piece.data(), piece.size());
            std::string text;
            TcpFrameReader::Result result;
            // Takes every complete text before the next piece is appended; the loop stops at
            // NEED_MORE or BAD_FRAME.
            while ((result = reader.next(text)) == TcpFrameReader::PACKET)
                texts.push_back(text);
            // Once any piece produces BAD_FRAME, bad stays true.
            bad = bad || result == TcpFrameReader::BAD_FRAME;
            if (afterEach)
                afterEach->push_back(texts.size());
        }
    }
};

// The stream cut into reads of the given size.
std::vector<std::string> inReads(const std::string& stream, std::size_t size)
{
    std::vector<std::string> pieces;
    // The last piece can be shorter: 10 bytes in reads of 4 give pieces of 4, 4 and 2.
    for (std::size_t at = 0; at < stream.size(); at += size)
        pieces.push_back(stream.substr(at, size));
    return pieces;
}

} // namespace

TEST(TcpFrameReader, OnePacketInThreeReadsIsAnnouncedAfterTheLast)
{
    const std::string text = frame(4, "abc");
    // The offset after the second space, where the payload starts: in "<b>4 -1 ..." the spaces are
    // at 4 and 7, so afterId is 8.
    const std::size_t afterId = text.find(' ', text.find(' ') + 1) + 1;
    std::vector<std::size_t> counts;
    Feed feed({text.substr(0, afterId), text.substr(afterId, 2), text.substr(afterId + 2)}, &counts);
    // Nothing is announced until the piece holding "<e>" arrives.
    EXPECT_EQ(counts, (std::vector<std::size_t>{0, 0, 1}));
    ASSERT_EQ(feed.texts.size(), 1u);
    EXPECT_EQ(feed.texts[0], text);
    EXPECT_FALSE(feed.bad);
}

TEST(TcpFrameReader, SplitEndDelimiterWaitsForTheRest)
{
    const std::string text = frame(17, "payload");
    std::vector<std::size_t> counts;
    // The first piece ends in "<e" and the second is only ">", so the end is recognised only after
    // the second append.
    Feed feed({text.substr(0, text.size() - 1), text.substr(text.size() - 1)}, &counts);
    EXPECT_EQ(counts, (std::vector<std::size_t>{0, 1}));
    EXPECT_FALSE(feed.bad);
}

TEST(TcpFrameReader, TwoPacketsInOneReadAreTwoPackets)
{
    // A payload holding the delimiters themselves must not confuse the split.
    const std::string first = frame(500, "<e><b>1 -1 <e>");
    // A large record with a negative label, split 10 bytes into its frame so that frame starts in
    // the same read as the first.
    const std::string second = frame(-2, std::string(40000, 'x'));
    Feed feed({first + second.substr(0, 10), second.substr(10)});
    ASSERT_EQ(feed.texts.size(), 2u);
    EXPECT_EQ(feed.texts[0], first);
    EXPECT_EQ(feed.texts[1], second);
    EXPECT_FALSE(feed.bad);
}

TEST(TcpFrameReader, StreamsThatCanNeverBePacketsAreBadFrames)
{
    const std::string good = frame(4, "abc");
    // Each case must be bad in one read and, when short enough, also in one-byte reads, so the
    // verdict cannot depend on how the stream is cut.
    const struct
    {
        const char* name;
        std::string stream;
    } cases[] = {
        {"garbage between frames", good + "junk" + good},
        {"no begin", "hello"},
        {"label not a number", "<b>4x -1 "},
        {"empty id", "<b>4  "},
        {"id running into the payload", "<b>4 -1x"},
        {"overlong label", "<b>123456789012345 -1 "},
        {"label one past the largest", "<b>2147483648 -1 "},
        {"id one below the smallest", "<b>4 -2147483649 "},
        {"a sign alone", "<b>+ -1 "},
        {"two signs", "<b>4 +-1 "},
        {"more leading zeros than a token holds", "<b>" + std::string(40, '0') + "4 -1 "},
        {"no end within the bound", "<b>4 -1 " + std::string(TcpFrameReader::MAX_PENDING, 'x')},
    };
    for (const auto& c : cases)
    {
        EXPECT_TRUE(Feed({c.stream}).bad) << c.name;
        // The long MAX_PENDING case is fed only in one read.
        if (c.stream.size() < 1000)
        {
            EXPECT_TRUE(Feed(inReads(c.stream, 1)).bad) << c.name << " in one-byte reads";
        }
    }
}

// Texts the master server may legally send, in one read and dribbled: each
// ends where the row says, and none closes the connection.
TEST(TcpFrameReader, LegalTextsEndAtTheRightDelimiter)
{
    const std::string good = frame(4, "abc");
    const std::string stream = good.substr(0, good.size() - 3); // "<e>" still to come
    std::string corrupt = stream;
    // Flips one bit in the payload five bytes before its end, so the zlib stream no longer decodes
    // cleanly.
    corrupt[corrupt.size() - 5] ^= 0x40;
    const struct
    {
        const char* name;
        std::vector<std::string> texts;
    } cases[] = {
        {"empty payload", {"<b>4 -1 <e>", good}},
        // The packet's parse reads a plus sign and leading zeros as the value.
        {"a plus sign and leading zeros", {"<b>+0004 +1 <e>", "<b>-2147483648 +2147483647 x<e>", good}},
        {"bytes after the zlib stream", {stream + "junk<b>1 -1 <x><e>", good}},
        {"a payload that is no zlib stream ends at its first end", {"<b>4 -1 hello<e>", good}},
        {"a corrupt zlib stream ends at its first end", {corrupt + "<e>", "<b>9 -1 a<e>"}},
        // Stored, not deflated: the record's delimiters stand in the stream as they are.
        {"delimiters inside the zlib stream", {frame(7, "x<e>y<b>", 0), good}},
    };
    for (const auto& c : cases)
    {
        std::string joined;
        for (const std::string& text : c.texts)
            joined += text;
        // Each case is fed in one read, in one-byte reads and in five-byte reads.
        for (std::size_t size : {joined.size(), std::size_t(1), std::size_t(5)})
        {
            Feed feed(inReads(joined, size));
            EXPECT_EQ(feed.texts, c.texts) << c.name << " in reads of " << size;
            EXPECT_FALSE(feed.bad) << c.name << " in reads of " << size;
        }
    }
}

TEST(TcpFrameReader, AfterABadFrameEveryReadIsBad)
{
    TcpFrameReader reader;
    const std::string text = "nope" + frame(4, "abc");
    reader.append(text.data(), text.size());
    std::string out;
    EXPECT_EQ(reader.next(out), TcpFrameReader::BAD_FRAME);
    // The "nope" before the first "<b>" makes the stream bad, and the next call stays bad although
    // a valid frame follows.
    EXPECT_EQ(reader.next(out), TcpFrameReader::BAD_FRAME);
}

TEST(TcpFrameReader, APayloadThatInflatesPastTheCapIsABadFrame)
{
    // 17 MiB of zero bytes compress to a small frame, so only the inflated size can go past the
    // cap.
    EXPECT_TRUE(Feed({frame(4, std::string(17 * 1024 * 1024, '\0'))}).bad);
}

// The reader's owner bounds a text's length: a text that fits passes, one
// byte more is bad whether it ended or not, and a bad stream holds no bytes.
TEST(TcpFrameReader, TheOwnersBoundEndsALongerTextAndLetsGoOfItsBytes)
{
    const std::string text = frame(4, "abc");
    const struct
    {
        const char* name;
        std::size_t bound;
        std::string stream;
        TcpFrameReader::Result result;
    } cases[] = {
        {"a text as long as the bound", text.size(), text, TcpFrameReader::PACKET},
        {"a text one byte longer", text.size() - 1, text, TcpFrameReader::BAD_FRAME},
        {"no end within the bound", 1000, "<b>4 -1 " + std::string(1000, 'x'), TcpFrameReader::BAD_FRAME},
    };
    for (const auto& c : cases)
    {
        // The constructor argument bounds a text's length. The second case sets it one byte below
        // the frame's length.
        TcpFrameReader reader(c.bound);
        reader.append(c.stream.data(), c.stream.size());
        std::string out;
        EXPECT_EQ(c.result, reader.next(out)) << c.name;
        if (c.result == TcpFrameReader::BAD_FRAME)
        {
            // After a bad frame, even a valid frame is refused and nothing is kept pending.
            reader.append(text.data(), text.size());
            EXPECT_EQ(TcpFrameReader::BAD_FRAME, reader.next(out)) << c.name;
            EXPECT_EQ(0u, reader.pending()) << c.name;
        }
    }
}
