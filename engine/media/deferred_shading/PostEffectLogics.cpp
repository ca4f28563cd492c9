/*
 * Each logic creates its listener on first need and adds that same listener to every compositor
 * instance it is told of. A value set before any instance exists is therefore kept and reaches
 * later instances. The SSAO listener instead stays bound to the instance it was made with, and it
 * is dropped when an instance is destroyed.
 */
#include "engine/media/deferred_shading/PostEffectLogics.h"

#include "engine/media/deferred_shading/PostEffectListeners.h"

namespace deferred_shading
{

void GammaCorrectionLogic::compositorInstanceCreated(Ogre::CompositorInstance* instance)
{
    if (!listener)
        listener.reset(new GammaCorrectionListener());
    instance->addListener(listener.get());
}

void GammaCorrectionLogic::setGamma(float gamma)
{
    if (!listener)
        listener.reset(new GammaCorrectionListener());
    listener->setGamma(gamma);
}

void FxaaLogic::compositorInstanceCreated(Ogre::CompositorInstance* instance)
{
    if (!listener)
        listener.reset(new FxaaListener());
    instance->addListener(listener.get());
}

void FxaaLogic::setFxaaParams(float edgeThreshold, float minimumEdgeThreshold, float subpixelAmount)
{
    if (!listener)
        listener.reset(new FxaaListener());
    listener->setParams(edgeThreshold, minimumEdgeThreshold, subpixelAmount);
}

void SsaoLogic::compositorInstanceCreated(Ogre::CompositorInstance* instance)
{
    if (!listener)
        listener.reset(new SsaoListener(instance));
    instance->addListener(listener.get());
}

void SsaoLogic::compositorInstanceDestroyed(Ogre::CompositorInstance* instance)
{
    // The instance still calls its listeners while it goes.
    if (listener)
        instance->removeListener(listener.get());
    // The next created instance then gets a new listener that is bound to it.
    listener.reset();
}

} // namespace deferred_shading
