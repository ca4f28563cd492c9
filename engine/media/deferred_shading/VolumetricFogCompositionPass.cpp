/*
 * Gives each compositor instance that runs this custom pass its own new
 * VolumetricFogRenderOperation, allocated with OGRE_NEW and tied to that instance.
 */
#include "engine/media/deferred_shading/VolumetricFogCompositionPass.h"

#include "engine/media/deferred_shading/VolumetricFogRenderOperation.h"

namespace deferred_shading
{

Ogre::CompositorInstance::RenderSystemOperation* VolumetricFogCompositionPass::createOperation(
    Ogre::CompositorInstance* instance, const Ogre::CompositionPass*)
{
    return OGRE_NEW VolumetricFogRenderOperation(instance);
}

} // namespace deferred_shading
