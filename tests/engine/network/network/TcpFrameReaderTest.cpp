#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/boost_wrapper/Compression.h"
#include "engine/network/network/TcpFrameReader.h"

using network::TcpFrameReader;

namespace
{

std::string frame(int label, const std::string& record)
{
    std::string payload;
    boost_wrapper::compress(record, payload, 9);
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
            while ((result = reader.next(text)) == TcpFrameReader::PACKET)
                texts.push_back(text);
            bad = bad || result == TcpFrameReader::BAD_FRAME;
            if (afterEach)
                afterEach->push_back(texts.size());
        }
    }
};

} // namespace

TEST(TcpFrameReader, OnePacketInThreeReadsIsAnnouncedAfterTheLast)
{
    const std::string text = frame(4, "abc");
    const std::size_t afterId = text.find(' ', text.find(' ') + 1) + 1;
    std::vector<std::size_t> counts;
    Feed feed({text.substr(0, afterId), text.substr(afterId, 2), text.substr(afterId + 2)}, &counts);
    EXPECT_EQ(counts, (std::vector<std::size_t>{0, 0, 1}));
    ASSERT_EQ(feed.texts.size(), 1u);
    EXPECT_EQ(feed.texts[0], text);
    EXPECT_FALSE(feed.bad);
}

TEST(TcpFrameReader, SplitEndDelimiterWaitsForTheRest)
{
    const std::string text = frame(17, "payload");
    std::vector<std::size_t> counts;
    Feed feed({text.substr(0, text.size() - 1), text.substr(text.size() - 1)}, &counts);
    EXPECT_EQ(counts, (std::vector<std::size_t>{0, 1}));
    EXPECT_FALSE(feed.bad);
}

TEST(TcpFrameReader, TwoPacketsInOneReadAreTwoPackets)
{
    // A payload holding the delimiters themselves must not confuse the split.
    const std::string first = frame(500, "<e><b>1 -1 <e>");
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
    std::string corrupt = good;
    corrupt[corrupt.find(' ', 4) + 3] ^= 0x40; // inside the zlib stream
    const struct
    {
        const char* name;
        std::string stream;
    } cases[] = {
        {"garbage between frames", good + "junk" + good},
        {"no begin", "hello"},
        {"label not a number", "<b>4x -1 "},
        {"empty id", "<b>4  "},
        {"overlong label", "<b>123456789012345 -1 "},
        {"corrupt payload", corrupt},
        {"wrong end delimiter", good.substr(0, good.size() - 3) + "<x>"},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(Feed({c.stream}).bad) << c.name;
}

TEST(TcpFrameReader, APayloadThatInflatesPastTheCapIsABadFrame)
{
    EXPECT_TRUE(Feed({frame(4, std::string(17 * 1024 * 1024, '\0'))}).bad);
}
