#pragma once

#include <ctime>
#include <string>

#include "engine/media/input/InputHandler.h"

namespace Ogre
{
class RenderTarget;
}

namespace tolvek
{

// Saves the window's picture as a PNG file when print-screen is pressed.
class ScreenshotHandler : public input::InputHandler
{
public:
    static constexpr int PRINT_SCREEN_CODE = 183;
    static constexpr std::size_t MAX_PATH_LENGTH = 1024;

    // The folder is given without a trailing separator; the target is not owned.
    ScreenshotHandler(Ogre::RenderTarget* target, const std::string& folder);

    void buttonPressed(int code, int device, unsigned char text) override;

    // The file for a picture taken at that local time; empty when the path
    // would be too long, and the picture is then skipped.
    static std::string fileName(const std::string& folder, const std::tm& localTime);

private:
    Ogre::RenderTarget* target;
    std::string folder;
};

} // namespace tolvek
