/*
 * Gives each compositor instance using this pass its own DeferredRenderOperation; the pass
 * definition itself is not read.
 */
#include "engine/media/deferred_shading/DeferredCompositionPass.h"

#include "engine/media/deferred_shading/DeferredRenderOperation.h"

namespace deferred_shading
{

Ogre::CompositorInstance::RenderSystemOperation* DeferredCompositionPass::createOperation(
    Ogre::CompositorInstance* instance, const Ogre::CompositionPass*)
{
    return OGRE_NEW DeferredRenderOperation(instance);
}

} // namespace deferred_shading
