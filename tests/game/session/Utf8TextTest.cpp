/*
 * Tests tolvek's UTF-8 helpers: validation, character counting, removal of invalid bytes,
 * byte-bounded prefixes and splitting into pieces. A table of named texts drives the validity
 * checks, and the last test checks that cutting text never splits a multi-byte sequence.
 */
#include <ostream>

#include <gtest/gtest.h>

#include "game/session/Utf8Text.h"

namespace
{

// One table row. `length` is the character count and is checked only for valid rows.
struct Validity
{
    const char* name;
    std::string text;
    bool valid;
    std::size_t length;
};

// Valid rows count characters, not bytes. For example, the TwoByte row is 5 bytes, two two-byte
// sequences around one ASCII byte, giving 3.
const Validity VALIDITY[] = {
    {"Ascii", "hello", true, 5},
    {"Empty", "", true, 0},
    {"TwoByte", "\xc3\xa9t\xc3\xa9", true, 3},
    {"ThreeByte", "\xe2\x82\xac", true, 1},
    {"FourByte", "\xf0\x9f\x98\x80!", true, 2},
    {"StrayContinuation", "a\x80", false, 0},
    {"CutSequence", "\xe2\x82", false, 0},
    {"OverLong", "\xc0\xaf", false, 0},
    {"Surrogate", "\xed\xa0\x80", false, 0},
    {"BeyondUnicode", "\xf4\x90\x80\x80", false, 0},
};

// Lets gtest name a row in failure output instead of printing its raw bytes.
void PrintTo(const Validity& row, std::ostream* out)
{
    *out << row.name;
}

class Utf8ValidityTest : public ::testing::TestWithParam<Validity>
{
};

TEST_P(Utf8ValidityTest, JudgesAndCountsWholeCharacters)
{
    const Validity& row = GetParam();
    // Valid text must come back unchanged from dropInvalidUtf8. Invalid text must come back valid,
    // whatever is left.
    EXPECT_EQ(tolvek::isValidUtf8(row.text), row.valid);
    if (row.valid)
    {
        EXPECT_EQ(tolvek::utf8Length(row.text), row.length);
        EXPECT_EQ(tolvek::dropInvalidUtf8(row.text), row.text);
    }
    else
        EXPECT_TRUE(tolvek::isValidUtf8(tolvek::dropInvalidUtf8(row.text)));
}

INSTANTIATE_TEST_SUITE_P(Texts, Utf8ValidityTest, ::testing::ValuesIn(VALIDITY),
                         [](const ::testing::TestParamInfo<Validity>& info) { return info.param.name; });

} // namespace

TEST(Utf8TextTest, PiecesAndPrefixesNeverSplitACharacter)
{
    // Five two-byte sequences, 10 bytes in all.
    std::string text;
    for (int i = 0; i < 5; ++i)
        text += "\xc3\xa9";
    // A 5-byte budget fits two characters (4 bytes); a third would need bytes 5 and 6, so it is
    // left out. A 1-byte budget fits none.
    EXPECT_EQ(tolvek::utf8PrefixWithin(text, 5), "\xc3\xa9\xc3\xa9");
    EXPECT_EQ(tolvek::utf8PrefixWithin(text, 1), "");
    EXPECT_EQ(tolvek::utf8PrefixWithin(text, 100), text);
    // Split two characters to a piece, the 5 characters make pieces of 2, 2 and 1.
    const std::vector<std::string> pieces = tolvek::utf8Pieces(text, 2);
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_EQ(pieces[2], "\xc3\xa9");
    // Empty text gives one empty piece, not an empty list.
    EXPECT_EQ(tolvek::utf8Pieces("", 95), std::vector<std::string>{""});
}
