#pragma once

#include <string>

namespace Ogre
{
class CompositorInstance;
class CompositorLogic;
class CompositorManager;
class CustomCompositionPass;
class Viewport;
} // namespace Ogre

namespace graphics
{

// The compositor chain of one viewport.
class PostProcessingSystem
{
public:
    explicit PostProcessingSystem(Ogre::Viewport* viewport);
    virtual ~PostProcessingSystem() = default;

    // Appended disabled at the end of the chain. A compositor that no script
    // defines, or that this renderer cannot run, is an error.
    Ogre::CompositorInstance* addCompositor(const std::string& name);
    void removeCompositor(const std::string& name);
    // For every viewport; the caller keeps the object alive.
    void registerCompositorLogic(const std::string& name, Ogre::CompositorLogic* logic);
    void registerCustomCompositionPass(const std::string& name, Ogre::CustomCompositionPass* pass);
    // Before the logic's owner lets it go; the name may be registered again afterwards.
    void unregisterCompositorLogic(const std::string& name);

private:
    Ogre::CompositorManager* compositorManager;
    Ogre::Viewport* viewport;
};

} // namespace graphics
