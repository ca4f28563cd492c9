#pragma once

#include <list>
#include <string>

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/signals2/signal.hpp>

namespace Ogre
{
class RenderSystem;
class RenderWindow;
class Root;
} // namespace Ogre

namespace graphics
{

// The renderer's video options while the game runs. Every change is saved to
// the renderer's configuration file at once.
class GraphicsOptions
{
public:
    static const std::string VIDEO_MODE;
    static const std::string FULL_SCREEN;
    static const std::string VSYNC;

    typedef boost::function<void(int, int)> ResolutionSlot;

    GraphicsOptions(boost::shared_ptr<Ogre::Root> root, Ogre::RenderWindow* renderWindow);
    virtual ~GraphicsOptions() = default;

    // "" for an option the render system does not have.
    std::string getOption(const std::string& name) const;
    boost::shared_ptr<std::list<std::string>> getVideoModes() const;
    void setVideoMode(const std::string& mode);
    // Only the exact text "Yes" switches on.
    void setFullScreen(const std::string& value);
    void setVSync(const std::string& value);
    // The slot hears the current size at once, then every later change.
    void connectResolutionChanged(const ResolutionSlot& slot);

private:
    boost::shared_ptr<Ogre::Root> root;
    Ogre::RenderWindow* renderWindow;
    Ogre::RenderSystem* renderSystem;
    boost::signals2::signal<void(int, int)> resolutionChanged;
};

} // namespace graphics
