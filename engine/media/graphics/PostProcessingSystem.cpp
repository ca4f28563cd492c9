/*
 * Wraps the renderer's global compositor manager for a single viewport. Compositors are added to
 * and removed from that viewport's chain only, while registering logic or custom passes goes to
 * the manager itself and holds for every viewport. The manager is fetched once at construction, so
 * it must already exist when this object is made.
 */
#include "engine/media/graphics/PostProcessingSystem.h"

#include <stdexcept>

#include <OgreCompositorManager.h>

namespace graphics
{

PostProcessingSystem::PostProcessingSystem(Ogre::Viewport* viewport)
    : compositorManager(Ogre::CompositorManager::getSingletonPtr()), viewport(viewport)
{
}

Ogre::CompositorInstance* PostProcessingSystem::addCompositor(const std::string& name)
{
    // The library only logs a missing compositor and hands back null.
    Ogre::CompositorInstance* instance = compositorManager->addCompositor(viewport, name);
    // A null result becomes an error that names the compositor, so callers never get a null
    // instance.
    if (!instance)
        throw std::runtime_error("Couldn't add the compositor \"" + name + "\"!");
    return instance;
}

void PostProcessingSystem::removeCompositor(const std::string& name)
{
    // Acts only on this viewport's chain; other viewports using the same compositor keep it.
    compositorManager->removeCompositor(viewport, name);
}

void PostProcessingSystem::registerCompositorLogic(const std::string& name, Ogre::CompositorLogic* logic)
{
    compositorManager->registerCompositorLogic(name, logic);
}

void PostProcessingSystem::registerCustomCompositionPass(const std::string& name, Ogre::CustomCompositionPass* pass)
{
    compositorManager->registerCustomCompositionPass(name, pass);
}

void PostProcessingSystem::unregisterCompositorLogic(const std::string& name)
{
    compositorManager->unregisterCompositorLogic(name);
}

} // namespace graphics
