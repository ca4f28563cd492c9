/*
 * Checks how video mode texts of the form "W x H @ colour" are parsed and filtered, and how a
 * first start picks its mode. A table drives the width, height and colour readers and the two
 * filters, isOffered and isDefaultCandidate. Further tests pin which malformed texts raise
 * boost::bad_lexical_cast and which are refused quietly. A last test shows that chooseDefault
 * keeps the order of the list it is given, and raises std::runtime_error when no mode passes.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include <boost/lexical_cast.hpp>
#include <gtest/gtest.h>

#include "engine/media/graphics/VideoMode.h"

namespace video_mode = graphics::video_mode;

namespace
{

// One mode text with the width, height and colour text it should parse to, and what both filters
// should answer for it.
struct ModeCase
{
    std::string mode;
    int width;
    int height;
    std::string colour;
    // Per the table, a 16-bit colour, a width of 1000 or less, or an "@" with nothing after it all
    // make a mode not offered.
    bool offered;
    // Stricter than offered: "1600 x 900 @ 32" is offered but is no candidate, because a first
    // start wants the full "32-bit colour" text or no colour part at all.
    bool defaultCandidate;
};

const ModeCase MODE_CASES[] = {
    {"1366 x  768", 1366, 768, "", true, true}, // OpenGL lists no colour depth
    {"1920 x 1080 @ 32-bit colour", 1920, 1080, "32-bit colour", true, true},
    {"1280 x 720 @ 16-bit colour", 1280, 720, "16-bit colour", false, false},
    {"1000 x 800 @ 32-bit colour", 1000, 800, "32-bit colour", false, false}, // 1000 itself is too narrow
    {"1001 x 600", 1001, 600, "", true, true},
    {"1000 x 768", 1000, 768, "", false, false},
    {"800 x 600 @ 32-bit colour", 800, 600, "32-bit colour", false, false},
    {"1600x900@32-bit colour", 1600, 900, "32-bit colour", true, true},
    {"1600 x 900 @ 32", 1600, 900, "32", true, false}, // offered needs "32" only; a first start needs the whole text
    {"1600 x 900 @", 1600, 900, "", false, false},     // a colour part that says nothing
};

} // namespace

TEST(VideoMode, ReadsSizeAndColourAndFiltersModes)
{
    for (const ModeCase& c : MODE_CASES)
    {
        // The trace adds the mode text to each failure, so a failing row in the loop can be told
        // apart from the others.
        SCOPED_TRACE(c.mode);
        EXPECT_EQ(video_mode::readWidth(c.mode), c.width);
        EXPECT_EQ(video_mode::readHeight(c.mode), c.height);
        EXPECT_EQ(video_mode::readColour(c.mode), c.colour);
        EXPECT_EQ(video_mode::isOffered(c.mode), c.offered);
        EXPECT_EQ(video_mode::isDefaultCandidate(c.mode), c.defaultCandidate);
    }
}

TEST(VideoMode, TextsThatAreNotNumbersRaiseBadLexicalCast)
{
    EXPECT_THROW(video_mode::readWidth("wide x 768"), boost::bad_lexical_cast);
    EXPECT_THROW(video_mode::readHeight("1366 x tall"), boost::bad_lexical_cast);
    // A text with no " x " part has no height, and that also fails as a cast rather than with an
    // error of its own.
    EXPECT_THROW(video_mode::readHeight("1366"), boost::bad_lexical_cast);
    // isOffered reads the width, so a width that is not a number throws here instead of returning
    // false.
    EXPECT_THROW(video_mode::isOffered("wide x 768 @ 32-bit colour"), boost::bad_lexical_cast);
    // A first start refuses a wrong colour before it reads the width.
    EXPECT_FALSE(video_mode::isDefaultCandidate("wide x 768 @ 16-bit colour"));
}

TEST(VideoMode, AFirstStartTakesTheFirstCandidateInTheRenderersOrder)
{
    typedef std::vector<std::string> Modes;
    // The first mode that passes wins, not the largest: 800 x 600 fails on width, 1280 x 720
    // passes, so 1920 x 1080 is never looked at.
    EXPECT_EQ(video_mode::chooseDefault({"800 x 600", "1280 x 720", "1920 x 1080"}), "1280 x 720");
    EXPECT_EQ(video_mode::chooseDefault({"1920 x 1080 @ 16-bit colour", "1280 x 720 @ 32-bit colour"}),
              "1280 x 720 @ 32-bit colour");
    // Both an empty list and a list where no mode passes must raise the same runtime_error.
    for (const Modes& modes : {Modes{}, Modes{"1000 x 768 @ 32-bit colour", "1920 x 1080 @ 16-bit colour"}})
    {
        try
        {
            video_mode::chooseDefault(modes);
            // ADD_FAILURE does not stop the test, so the loop still goes on to the second list.
            ADD_FAILURE() << "no mode fits";
        }
        catch (const std::runtime_error& error)
        {
            EXPECT_STREQ(error.what(), "Couldn't find a compatible resolution!");
        }
    }
}
