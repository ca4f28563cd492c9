/*
 * Checks three small handlers without a real renderer. The screenshot handler builds its file name
 * from a folder and a local time, and gives an empty name when the path would not fit its buffer.
 * Only the print-screen press makes it read pixels, which a stub render target counts and then
 * cuts short by throwing. The exit trigger keeps the loop running until an exit has been requested
 * and enough time has passed.
 */
#include <ctime>
#include <string>

#include <gtest/gtest.h>
#include <OgreLogManager.h>
#include <OgreRenderTarget.h>
#include <OgreRoot.h>

#include "game/accounts/ExitTrigger.h"
#include "app/tolvek/ScreenshotHandler.h"

namespace
{

// tm counts years from 1900 and months from zero, so localTime(2019, 6, 14, ...) sets tm_year 119
// and tm_mon 5; fields not set stay zero.
std::tm localTime(int year, int month, int day, int hour, int minute, int second)
{
    std::tm time{};
    time.tm_year = year - 1900;
    time.tm_mon = month - 1;
    time.tm_mday = day;
    time.tm_hour = hour;
    time.tm_min = minute;
    time.tm_sec = second;
    return time;
}

TEST(ScreenshotHandlerTest, FileNamesFollowTheLocalTime)
{
    EXPECT_EQ("/data/Shots/Screenshot-2019-06-14-21h05m09s.png",
              tolvek::ScreenshotHandler::fileName("/data/Shots", localTime(2019, 6, 14, 21, 5, 9)));
    // A folder's own percent signs are text, not conversions.
    EXPECT_EQ("/a%Yb/Screenshot-2001-01-02-03h04m05s.png",
              tolvek::ScreenshotHandler::fileName("/a%Yb", localTime(2001, 1, 2, 3, 4, 5)));
}

TEST(ScreenshotHandlerTest, APathTooLongForItsBufferIsSkipped)
{
    const std::tm time = localTime(2019, 6, 14, 21, 5, 9);
    const std::string name = "/Screenshot-2019-06-14-21h05m09s.png";
    // Sized so the folder plus the name is MAX_PATH_LENGTH - 1 characters, the longest path still
    // accepted; one more 'f' makes fileName return "".
    const std::string longest(tolvek::ScreenshotHandler::MAX_PATH_LENGTH - 1 - name.size(), 'f');
    EXPECT_EQ(longest + name, tolvek::ScreenshotHandler::fileName(longest, time));
    EXPECT_EQ("", tolvek::ScreenshotHandler::fileName(longest + "f", time));
}

// A window that counts the pictures asked of it and goes no further. Render
// targets need the renderer's root, though no render system.
struct QuietRoot
{
    // logs is declared before root, so the LogManager singleton already exists when Root is built.
    QuietRoot() { logs.createLog("", true, false, true); }
    Ogre::LogManager logs;
    Ogre::Root root{"", "", ""};
};

class PictureCountingTarget : public Ogre::RenderTarget
{
public:
    struct PictureTaken
    {
    };

    PictureCountingTarget()
    {
        mWidth = 2;
        mHeight = 2;
    }
    // Throwing right after counting stops the handler before it writes any file, so "/nowhere" is
    // never touched.
    void copyContentsToMemory(const Ogre::Box&, const Ogre::PixelBox&, FrameBuffer) override
    {
        ++pictures;
        throw PictureTaken();
    }
    bool requiresTextureFlipping() const override { return false; }

    int pictures = 0;
};

TEST(ScreenshotHandlerTest, OnlyPrintScreenTakesAPicture)
{
    QuietRoot root;
    PictureCountingTarget target;
    tolvek::ScreenshotHandler handler(&target, "/nowhere");
    // None of these codes is print screen, so pressing them must leave the count at zero.
    for (int code : {1, 28, 182, 184, 238, 239, 240, 241, 244})
        handler.buttonPressed(code, 0, 0);
    // A release of the print-screen code does not count either; only the press does.
    handler.buttonReleased(tolvek::ScreenshotHandler::PRINT_SCREEN_CODE, 0);
    EXPECT_EQ(target.pictures, 0);

    EXPECT_THROW(handler.buttonPressed(tolvek::ScreenshotHandler::PRINT_SCREEN_CODE, 0, 0),
                 PictureCountingTarget::PictureTaken);
    EXPECT_EQ(target.pictures, 1);
}

TEST(ExitTriggerTest, AnExitRequestEndsTheLoopAtTheNextPeriod)
{
    tolvek::ExitTrigger trigger;
    EXPECT_TRUE(trigger.update(0.06f));
    trigger.requestExit();
    // The period has to add up first: 0.01 alone leaves the loop running, and 0.01 + 0.05 below
    // reaches it.
    EXPECT_TRUE(trigger.update(0.01f)) << "not before its period has passed";
    EXPECT_FALSE(trigger.update(0.05f));
    trigger.requestExit();
    // handle reports the end of the loop the same way update does.
    EXPECT_FALSE(trigger.handle(0.05f));
}

} // namespace
