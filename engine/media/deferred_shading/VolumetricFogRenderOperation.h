#pragma once

#include <boost/shared_ptr.hpp>
#include <OgreCompositorInstance.h>

namespace deferred_shading
{

class VolumetricFogRenderable;

// Draws the fog's full-screen quad with the lights in the view.
class VolumetricFogRenderOperation : public Ogre::CompositorInstance::RenderSystemOperation
{
public:
    explicit VolumetricFogRenderOperation(Ogre::CompositorInstance* instance);
    ~VolumetricFogRenderOperation() override;

    void execute(Ogre::SceneManager* sceneManager, Ogre::RenderSystem* renderSystem) override;

private:
    boost::shared_ptr<VolumetricFogRenderable> fog;
    Ogre::Viewport* viewport;
};

} // namespace deferred_shading
