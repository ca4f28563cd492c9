/*
 * Exercises compress and decompress. It covers round trips, the stream header at level 9, empty
 * input, broken streams, an output size limit, and whether output matches zlib's one-shot
 * compress2 byte for byte. That match is checked after other calls, across lengths and alphabets,
 * and from several threads at once. zlibDeflated is the reference; deflated is the wrapper at
 * level 9, recording a failure without stopping the test.
 */
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <zlib.h>

#include "engine/core/boost_wrapper/Compression.h"

using boost_wrapper::compress;
using boost_wrapper::decompress;

namespace
{

std::string deflated(const std::string& text)
{
    std::string out;
    EXPECT_TRUE(compress(text, out, 9));
    return out;
}

// zlib's own one-shot deflate: what a fresh state writes.
std::string zlibDeflated(const std::string& text, int level)
{
    // compressBound sizes the buffer for the worst case; compress2 sets size to the bytes actually
    // written, and the string is cut to that.
    uLongf size = compressBound(text.size());
    std::string out(size, '\0');
    EXPECT_EQ(compress2(reinterpret_cast<Bytef*>(&out[0]), &size, reinterpret_cast<const Bytef*>(text.data()),
                        text.size(), level),
              Z_OK);
    out.resize(size);
    return out;
}

} // namespace

TEST(Compression, RoundTripsTextAndBinary)
{
    std::string binary;
    for (int i = 0; i < 100000; ++i)
        binary.push_back(static_cast<char>((i * 131) % 256));
    // The third text checks that embedded zero bytes survive.
    for (const std::string& text : {std::string("4 17 hello"), binary, std::string("\0\1\0", 3)})
    {
        std::string out;
        ASSERT_TRUE(decompress(deflated(text), out));
        EXPECT_EQ(out, text);
    }
}

TEST(Compression, LevelNineWritesTheZlibBestCompressionHeader)
{
    const std::string stream = deflated("payload");
    ASSERT_GE(stream.size(), 2u);
    EXPECT_EQ(static_cast<unsigned char>(stream[0]), 0x78);
    EXPECT_EQ(static_cast<unsigned char>(stream[1]), 0xDA);
}

TEST(Compression, EmptyInputGivesAStreamThatInflatesToNothing)
{
    const std::string stream = deflated("");
    // Even empty input yields a stream with a header and a checksum.
    EXPECT_FALSE(stream.empty());
    std::string out;
    EXPECT_TRUE(decompress(stream, out));
    EXPECT_TRUE(out.empty());
}

TEST(Compression, BadStreamsFail)
{
    const std::string stream = deflated(std::string(5000, 'a') + "tail");
    std::string out;
    // Cutting the last byte breaks the zlib stream's trailing Adler-32 checksum.
    EXPECT_FALSE(decompress(stream.substr(0, stream.size() - 1), out)) << "last byte cut";
    out.clear();
    EXPECT_FALSE(decompress("", out)) << "empty input";
    out.clear();
    EXPECT_FALSE(decompress("not a zlib stream", out)) << "garbage";
    std::string corrupt = stream;
    corrupt[corrupt.size() / 2] ^= 0x55;
    out.clear();
    EXPECT_FALSE(decompress(corrupt, out)) << "flipped bits";
}

TEST(Compression, RefusesToInflatePastTheLimit)
{
    const std::string bomb = deflated(std::string(200000, '\0'));
    std::string out;
    // The third argument caps the output: 200000 zeros exceed 100000, so the call fails and out
    // stays within the cap.
    EXPECT_FALSE(decompress(bomb, out, 100000));
    EXPECT_LE(out.size(), 100000u);
    out.clear();
    // A cap equal to the decoded size is enough, so the cap is inclusive.
    EXPECT_TRUE(decompress(bomb, out, 200000));
    EXPECT_EQ(out.size(), 200000u);
}

// The deflate and inflate states live on between calls; whatever ran before,
// a call behaves as on a fresh state.
TEST(Compression, EveryCallWritesWhatAFreshZlibStateWrites)
{
    std::string binary;
    for (int i = 0; i < 70000; ++i)
        binary.push_back(static_cast<char>((i * 7919) % 251));
    const struct
    {
        std::string text;
        int level;
    } cases[] = {{"4 17 hello", 9}, {binary, 9}, {"", 9}, {binary, 1}, {"4 17 hello", 9}, {std::string(3000, 'x'), 6}};
    for (const auto& row : cases)
    {
        std::string out;
        ASSERT_TRUE(compress(row.text, out, row.level));
        EXPECT_EQ(out, zlibDeflated(row.text, row.level)) << row.text.size() << " bytes at level " << row.level;
    }
}

// Short inputs at level 9 go through a state with a smaller hash table; the
// stream must not change, at any length on either side of where that stops.
// Few-letter texts make long match chains, random bytes many hash collisions.
TEST(Compression, ShortAndLongInputsWriteWhatAFreshZlibStateWrites)
{
    const std::size_t lengths[] = {1, 2, 3, 45, 257, 600, 999, 1000, 1001, 1022, 1023, 1024, 1025, 1500, 4000};
    const int alphabets[] = {2, 4, 26, 256};
    std::uint32_t seed = 12345;
    for (const int letters : alphabets)
        for (const std::size_t length : lengths)
        {
            std::string text;
            for (std::size_t i = 0; i < length; ++i)
            {
                // A fixed seed makes every run produce the same texts; (seed >> 16) % letters
                // picks each letter.
                seed = seed * 1103515245u + 12345u;
                text.push_back(static_cast<char>('a' + (seed >> 16) % letters));
            }
            std::string out;
            ASSERT_TRUE(compress(text, out, 9));
            EXPECT_EQ(out, zlibDeflated(text, 9)) << length << " bytes of " << letters << " letters";
        }
}

TEST(Compression, ThreadsCompressAtOnceEachOnItsOwnState)
{
    std::vector<std::string> texts;
    for (int t = 0; t < 4; ++t)
        texts.push_back(std::string(2000 + t * 700, static_cast<char>('a' + t)) + std::to_string(t));
    std::vector<int> mismatches(texts.size(), 0);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < texts.size(); ++t)
        threads.emplace_back([&, t] {
            const std::string expected = zlibDeflated(texts[t], 9);
            for (int round = 0; round < 200; ++round)
            {
                std::string packed, unpacked;
                if (!compress(texts[t], packed, 9) || packed != expected || !decompress(packed, unpacked) ||
                    unpacked != texts[t])
                    ++mismatches[t];
            }
        });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(mismatches, std::vector<int>(texts.size(), 0));
}

TEST(Compression, AFailedInflateLeavesNothingForTheNext)
{
    const std::string text(5000, 'a');
    const std::string stream = deflated(text + "tail");
    std::string corrupt = stream;
    corrupt[corrupt.size() / 2] ^= 0x55;
    // Three failures: a stream cut in half, a corrupted stream, and one inflating to 300000 bytes
    // past the 200000 cap. After each, a good stream must still decode in full.
    for (const std::string& failing : {stream.substr(0, stream.size() / 2), corrupt, deflated(std::string(300000, 'z'))})
    {
        std::string out;
        EXPECT_FALSE(decompress(failing, out, 200000));
        out.clear();
        ASSERT_TRUE(decompress(stream, out));
        EXPECT_EQ(out, text + "tail");
    }
}

TEST(Compression, ACutStreamKeepsWhatWasDecodedBeforeTheCut)
{
    std::string text;
    for (int i = 0; i < 200000; ++i)
        text.push_back(static_cast<char>((i * 131) % 256));
    const std::string stream = deflated(text);
    std::string out;
    // The call fails, but out keeps the decoded prefix, which must match the start of the text.
    EXPECT_FALSE(decompress(stream.substr(0, stream.size() / 2), out));
    EXPECT_FALSE(out.empty());
    EXPECT_EQ(out, text.substr(0, out.size()));
}
