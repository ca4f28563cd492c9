/*
 * Changes the render system's video options while the window is open. Each setter writes the
 * option into the render system's configuration, applies it to the live window, then saves the
 * configuration through the root. Listeners of resolutionChanged hear the new width and height
 * after a video mode change and once on connecting.
 */
#include "engine/media/graphics/GraphicsOptions.h"

#include <Ogre.h>

#include "engine/media/graphics/VideoMode.h"

namespace graphics
{

// Keys of the render system's configuration options.
const std::string GraphicsOptions::VIDEO_MODE = "Video Mode";
const std::string GraphicsOptions::FULL_SCREEN = "Full Screen";
const std::string GraphicsOptions::VSYNC = "VSync";

namespace
{

const std::string YES = "Yes";

} // namespace

GraphicsOptions::GraphicsOptions(boost::shared_ptr<Ogre::Root> root, Ogre::RenderWindow* renderWindow)
    : root(root), renderWindow(renderWindow), renderSystem(root->getRenderSystem())
{
}

std::string GraphicsOptions::getOption(const std::string& name) const
{
    const Ogre::ConfigOptionMap& options = renderSystem->getConfigOptions();
    const auto option = options.find(name);
    // Returns the current value, not the list of possible ones.
    return option == options.end() ? std::string() : option->second.currentValue;
}

boost::shared_ptr<std::list<std::string>> GraphicsOptions::getVideoModes() const
{
    boost::shared_ptr<std::list<std::string>> modes(new std::list<std::string>());
    const Ogre::ConfigOptionMap& options = renderSystem->getConfigOptions();
    const auto videoMode = options.find(VIDEO_MODE);
    if (videoMode == options.end())
        return modes;
    // The list keeps the render system's order, filtered through video_mode::isOffered.
    for (const std::string& mode : videoMode->second.possibleValues)
    {
        if (video_mode::isOffered(mode))
            modes->push_back(mode);
    }
    return modes;
}

void GraphicsOptions::setVideoMode(const std::string& mode)
{
    // Choosing the current mode does nothing: no resize, no signal and no save.
    if (mode == getOption(VIDEO_MODE))
        return;
    renderSystem->setConfigOption(VIDEO_MODE, mode);
    const int width = video_mode::readWidth(mode);
    const int height = video_mode::readHeight(mode);
    // A full-screen window needs the new size through setFullscreen; a windowed one is simply
    // resized.
    if (renderWindow->isFullScreen())
        renderWindow->setFullscreen(true, width, height);
    else
        renderWindow->resize(width, height);
    resolutionChanged(width, height);
    root->saveConfig();
}

void GraphicsOptions::setFullScreen(const std::string& value)
{
    renderSystem->setConfigOption(FULL_SCREEN, value);
    // Switching mode keeps the window's present width and height.
    renderWindow->setFullscreen(value == YES, renderWindow->getWidth(), renderWindow->getHeight());
    root->saveConfig();
}

void GraphicsOptions::setVSync(const std::string& value)
{
    renderSystem->setConfigOption(VSYNC, value);
    renderWindow->setVSyncEnabled(value == YES);
    root->saveConfig();
}

void GraphicsOptions::connectResolutionChanged(const ResolutionSlot& slot)
{
    resolutionChanged.connect(slot);
    // This fires the whole signal, so slots connected earlier hear the current size again too.
    resolutionChanged(static_cast<int>(renderWindow->getWidth()), static_cast<int>(renderWindow->getHeight()));
}

} // namespace graphics
