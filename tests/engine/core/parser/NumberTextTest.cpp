/*
 * Holds parser::readFloat and parser::readInt to the results of boost::lexical_cast: the same
 * texts accepted and refused and, for accepted floats, the same bits. Three sources of text feed
 * one comparison, expectSameAsLexicalCast: hand-picked edge texts, every string of up to four
 * characters over a small alphabet, and seeded random strings. Further tests check the same rules
 * as seen through parser::Node's stored value and typed getters, and through the value printed in
 * a parse error.
 */
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <boost/lexical_cast/try_lexical_convert.hpp>
#include <gtest/gtest.h>

#include "engine/core/parser/Node.h"
#include "engine/core/parser/NumberText.h"
#include "engine/core/parser/ScriptText.h"

// Scripts were read through boost::lexical_cast (a stream per number). The
// faster reading must accept and refuse the same texts and give the same
// values, bit for bit, so that no script reads differently.

namespace
{

// Positive float infinity, for the cases that expect infinity to be read.
const float INF = std::numeric_limits<float>::infinity();

// A text, whether readFloat must accept it, and the value expected when it does.
struct FloatCase
{
    const char* text;
    bool accepted;
    float number;
};

// A text, whether readInt must accept it, and the value expected when it does.
struct IntCase
{
    const char* text;
    bool accepted;
    int number;
};

// Compares bit patterns, so -0 and 0 differ. NaNs are treated as equal when both are NaN with the
// same sign, since their remaining bits are not compared.
bool sameFloat(float a, float b)
{
    if (std::isnan(a) || std::isnan(b))
        return std::isnan(a) && std::isnan(b) && std::signbit(a) == std::signbit(b);
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Texts near every rule's edge; the sweeps below add every short combination
// and many longer random ones.
std::vector<std::string> edgeTexts()
{
    // The texts sit just either side of a rule: around the float range limits, the int limits and
    // one past them, and partial spellings of inf, infinity and nan. Building a std::string with
    // an explicit length keeps the embedded NUL bytes.
    return {"", "0", "-0", "+0", "007", "1e3", "1E3", "1e+3", "1e-3", "2.50", ".5", "5.", ".", "-.", "+.",
            "+.5", "-.5e1", "1e", "1E", "1e+", "1e-", "1.5e", "e5", ".e5", "1.e5", "1..5", "1.5.", "1e5e",
            "1e3.5", "++1", "+-1", "-+1", "--1", "+", "-", " 1", "1 ", "\t1", "1\n", "0x10", "0X1p3",
            "1,5", "1_000", "1d", "1f", "١", "inf", "INF", "Inf", "iNf", "-inf", "+inf", "infinity",
            "INFINITY", "-Infinity", "+infinity", "infin", "infinityy", "in", "i", "-in", "nan", "NaN",
            "-nan", "+NAN", "nan()", "nan(1)", "nan(x y)", "nan((", "nan(", "nan)", "nan(1", "nanx",
            "nan1", "na", "-na", "n", "nan(())", "3.4028235e38", "3.40282347e38", "3.4028235677973366e38",
            "3.4028236e38", "-3.4028236e38", "1e38", "1e39", "-1e39", "1e99999", "1e-99999", "0e99999",
            "1e-45", "1.4e-45", "7e-46", "7.1e-46", "7.006492e-46", "7.00649232e-46", "1e-46", "-1e-46",
            "1.17549435e-38", "1.1754942e-38", "5e-39", "1e-38",
            "0.0000000000000000000000000000000000000000000001",
            "100000000000000000000000000000000000000", "1000000000000000000000000000000000000000",
            "16777217", "16777216.5", "0.1", "0.7", "123456789012345678901234567890", "2147483647",
            "2147483648", "-2147483648", "-2147483649", "4294967295", "4294967296", "99999999999999999999",
            "000000000000000000000000000001", "-000000000000000000002147483648", "1e9", "1e10", "true",
            "false", "null", "Hall", "crate_3.mesh", std::string("1\0", 2), std::string("\0", 1)};
}

// Every text of up to four characters over the characters the rules care
// about, and seeded random texts of up to twelve.
std::vector<std::string> sweptTexts()
{
    // The alphabet has 20 characters, so with the empty text the four rounds make 1 + 20 + 400 +
    // 8000 + 160000 = 168421 texts.
    const std::string alphabet = "019.eE+-infaNIty() x";
    std::vector<std::string> texts{""};
    // Each round extends only the texts added by the round before, found between begin and end, so
    // every text of each length is made exactly once.
    for (std::size_t begin = 0, length = 1; length <= 4; ++length)
    {
        // end is taken before the loop so that texts pushed in this round are not extended again
        // within it.
        std::size_t end = texts.size();
        for (std::size_t i = begin; i < end; ++i)
            for (char c : alphabet)
                texts.push_back(texts[i] + c);
        begin = end;
    }
    // A fixed seed gives the same random texts on every run, so a failure repeats.
    std::mt19937 random(18);
    const std::string wider = "0123456789..eE+-infatyINFATY()x \t";
    for (int i = 0; i < 20000; ++i)
    {
        // Lengths run from 1 to 12, since random() % 12 gives 0 to 11.
        std::string text(1 + random() % 12, ' ');
        for (char& c : text)
            c = wider[random() % wider.size()];
        texts.push_back(text);
    }
    return texts;
}

void expectSameAsLexicalCast(const std::string& text)
{
    float expectedFloat = 0, actualFloat = 0;
    bool expectedFloatAccepted = boost::conversion::try_lexical_convert(text, expectedFloat);
    bool actualFloatAccepted = parser::readFloat(text, actualFloat);
    EXPECT_EQ(actualFloatAccepted, expectedFloatAccepted) << "float \"" << text << "\"";
    // Values are compared only when both sides accept the text; a disagreement on acceptance is
    // already reported above.
    if (expectedFloatAccepted && actualFloatAccepted)
    {
        EXPECT_TRUE(sameFloat(actualFloat, expectedFloat))
            << "float \"" << text << "\": " << actualFloat << " instead of " << expectedFloat;
    }

    int expectedInt = 0, actualInt = 0;
    bool expectedIntAccepted = boost::conversion::try_lexical_convert(text, expectedInt);
    bool actualIntAccepted = parser::readInt(text, actualInt);
    EXPECT_EQ(actualIntAccepted, expectedIntAccepted) << "int \"" << text << "\"";
    if (expectedIntAccepted && actualIntAccepted)
    {
        EXPECT_EQ(actualInt, expectedInt) << "int \"" << text << "\"";
    }
}

} // namespace

TEST(ScriptNumbers, TheRulesAtTheirEdges)
{
    // A sign, or missing digits on either side of the point, is accepted, as are spellings of
    // infinity in any case. Spaces, hex, a bare exponent and values beyond the float range are
    // refused. A value too small for a float is accepted as 0 or as the smallest subnormal.
    const FloatCase floats[] = {
        {"+5", true, 5},
        {"-0", true, -0.0f},
        {"5.", true, 5},
        {".5", true, 0.5f},
        {"1e", false, 0},
        {"1e+", false, 0},
        {"0x10", false, 0},
        {" 1", false, 0},
        {"1 ", false, 0},
        {"+-1", false, 0},
        {"Infinity", true, INF},
        {"-INF", true, -INF},
        {"infin", false, 0},
        {"3.4028235e38", true, std::numeric_limits<float>::max()},
        {"3.5e38", false, 0},
        {"1e-46", true, 0},
        {"1e-45", true, std::numeric_limits<float>::denorm_min()},
    };
    for (const FloatCase& c : floats)
    {
        float number = 0;
        EXPECT_EQ(parser::readFloat(c.text, number), c.accepted) << c.text;
        if (c.accepted)
        {
            EXPECT_TRUE(sameFloat(number, c.number)) << c.text << " read as " << number;
        }
    }

    float number = 0;
    // The text inside a nan's parentheses is not checked, and the sign is kept.
    EXPECT_TRUE(parser::readFloat("-nan(anything at all)", number));
    EXPECT_TRUE(std::isnan(number) && std::signbit(number));

    // Leading zeros and a plus sign are fine; anything past the int range, a point or an exponent
    // is refused.
    const IntCase ints[] = {
        {"+7", true, 7},
        {"-2147483648", true, std::numeric_limits<int>::min()},
        {"2147483648", false, 0},
        {"0000000000000000000042", true, 42},
        {"1.0", false, 0},
        {"1e3", false, 0},
        {"-", false, 0},
        {"+-1", false, 0},
    };
    for (const IntCase& c : ints)
    {
        int whole = 0;
        EXPECT_EQ(parser::readInt(c.text, whole), c.accepted) << c.text;
        if (c.accepted)
        {
            EXPECT_EQ(whole, c.number) << c.text;
        }
    }
}

TEST(ScriptNumbers, EveryTextReadsAsItDidThroughLexicalCast)
{
    for (const std::string& text : edgeTexts())
        expectSameAsLexicalCast(text);
    for (const std::string& text : sweptTexts())
        expectSameAsLexicalCast(text);
}

// The node's readings as they were when its constructor and getters converted
// through lexical_cast.
TEST(ScriptNumbers, NodesReadEveryValueAsBefore)
{
    // Both lists are joined so that every text is also read as a node value.
    std::vector<std::string> texts = edgeTexts();
    for (std::string& text : sweptTexts())
        texts.push_back(std::move(text));
    for (const std::string& text : texts)
    {
        float number = 0;
        // The empty text is counted as not a number before lexical_cast is asked.
        bool isNumber = !text.empty() && boost::conversion::try_lexical_convert(text, number);
        // The node stores an empty text as "null", and "true" and "false" as "1" and "0", before
        // reading it.
        std::string stored = text.empty() ? "null" : text == "true" ? "1" : text == "false" ? "0" : text;
        float textNumber = 0;
        int textInt = 0;
        bool textIsFloat = boost::conversion::try_lexical_convert(stored, textNumber);
        bool textIsInt = boost::conversion::try_lexical_convert(stored, textInt);

        parser::Node node("x", text);
        if (isNumber)
        {
            EXPECT_TRUE(sameFloat(node.getFloatValue(), number)) << text;
            // A numeric value is kept as formatNumber's text for the parsed float, not as it was
            // written.
            EXPECT_EQ(node.getValue(), parser::formatNumber(number)) << text;
        }
        else
        {
            bool isNull = stored == "null";
            // Null reads back as an empty value and as 0 or false from every getter. Any other
            // text is kept as written and read through lexical_cast, giving 0 when that fails, and
            // counts as true only when it is exactly "1".
            EXPECT_EQ(node.getValue(), isNull ? "" : stored) << text;
            EXPECT_TRUE(sameFloat(node.getFloatValue(), textIsFloat && !isNull ? textNumber : 0)) << text;
            EXPECT_EQ(node.getIntValue(), textIsInt && !isNull ? textInt : 0) << text;
            EXPECT_EQ(node.getBoolValue(), stored == "1") << text;
        }
    }
}

TEST(ScriptNumbers, ErrorTextsShowNumbersAsBefore)
{
    struct Case
    {
        const char* script;
        const char* error;
    };
    // The error names the node by its type and stored value, so a number appears in formatNumber's
    // form: +5 as 5, 1e3 as 1000, -INF as -infinity, a nan without its parentheses and an
    // underflow as 0. Texts refused as floats, such as 1e39 and 0x10, appear as written.
    const Case cases[] = {
        {"a +5{\n", "Node \"a 5\" isn't closed properly!"},
        {"a 1e3{\n", "Node \"a 1000\" isn't closed properly!"},
        {"a -INF{\n", "Node \"a -infinity\" isn't closed properly!"},
        {"a nan(1){\n", "Node \"a nan\" isn't closed properly!"},
        {"a 1e-46{\n", "Node \"a 0\" isn't closed properly!"},
        {"a 1e39{\n", "Node \"a 1e39\" isn't closed properly!"},
        {"a 0x10{\n", "Node \"a 0x10\" isn't closed properly!"},
    };
    for (const Case& c : cases)
    {
        try
        {
            scriptTree(c.script);
            // Reached only if scriptTree returned, which every case here counts as a failure.
            ADD_FAILURE() << "no error for " << c.script;
        }
        catch (const std::runtime_error& error)
        {
            EXPECT_STREQ(error.what(), c.error);
        }
    }
}
