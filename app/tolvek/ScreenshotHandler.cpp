#include "app/tolvek/ScreenshotHandler.h"

#include <exception>

#include <OgreLogManager.h>
#include <OgreRenderTarget.h>

namespace tolvek
{

ScreenshotHandler::ScreenshotHandler(Ogre::RenderTarget* target, const std::string& folder)
    : target(target), folder(folder)
{
}

// Two pictures in the same second share a name; the later one wins. A picture
// that cannot be written (the folder gone, the disk full) is only logged: it
// must never cost the player the game.
void ScreenshotHandler::buttonPressed(int code, int /*device*/, unsigned char /*text*/)
{
    if (code != PRINT_SCREEN_CODE)
        return;
    const std::time_t now = std::time(nullptr);
    std::tm localTime{};
    localtime_r(&now, &localTime);
    const std::string file = fileName(folder, localTime);
    if (file.empty())
        return;
    try
    {
        target->writeContentsToFile(file);
    }
    catch (const std::exception& error)
    {
        if (Ogre::LogManager* log = Ogre::LogManager::getSingletonPtr())
            log->logMessage("The screenshot " + file + " could not be saved: " + error.what());
    }
}

std::string ScreenshotHandler::fileName(const std::string& folder, const std::tm& localTime)
{
    // The folder goes in as text, never as part of the format.
    char name[MAX_PATH_LENGTH];
    const std::size_t length = std::strftime(name, sizeof(name), "/Screenshot-%Y-%m-%d-%Hh%Mm%Ss.png", &localTime);
    if (length == 0 || folder.size() + length >= MAX_PATH_LENGTH)
        return std::string();
    return folder + name;
}

} // namespace tolvek
