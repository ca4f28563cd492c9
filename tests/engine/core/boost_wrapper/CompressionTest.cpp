#include <string>

#include <gtest/gtest.h>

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

} // namespace

TEST(Compression, RoundTripsTextAndBinary)
{
    std::string binary;
    for (int i = 0; i < 100000; ++i)
        binary.push_back(static_cast<char>((i * 131) % 256));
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
    EXPECT_FALSE(stream.empty());
    std::string out;
    EXPECT_TRUE(decompress(stream, out));
    EXPECT_TRUE(out.empty());
}

TEST(Compression, BadStreamsFail)
{
    const std::string stream = deflated(std::string(5000, 'a') + "tail");
    std::string out;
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
    EXPECT_FALSE(decompress(bomb, out, 100000));
    EXPECT_LE(out.size(), 100000u);
    out.clear();
    EXPECT_TRUE(decompress(bomb, out, 200000));
    EXPECT_EQ(out.size(), 200000u);
}
