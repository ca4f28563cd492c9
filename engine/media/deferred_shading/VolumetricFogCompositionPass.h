/*
 * Declares the custom compositor pass that the engine asks for a render operation once per
 * compositor instance using it; createOperation in the source builds that operation.
 */
#pragma once

#include <OgreCompositorInstance.h>
#include <OgreCustomCompositionPass.h>

namespace deferred_shading
{

// The "VolumetricFogPass" hook of the compositor scripts.
class VolumetricFogCompositionPass : public Ogre::CustomCompositionPass
{
public:
    ~VolumetricFogCompositionPass() override = default;

    Ogre::CompositorInstance::RenderSystemOperation* createOperation(Ogre::CompositorInstance* instance,
                                                                     const Ogre::CompositionPass* pass) override;
};

} // namespace deferred_shading
