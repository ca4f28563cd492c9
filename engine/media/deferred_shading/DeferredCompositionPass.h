/*
 * The custom compositor pass whose only work is handing each compositor instance a deferred render
 * operation.
 */
#pragma once

#include <OgreCompositorInstance.h>
#include <OgreCustomCompositionPass.h>

namespace deferred_shading
{

// The "DeferredPass" hook of the compositor scripts.
class DeferredCompositionPass : public Ogre::CustomCompositionPass
{
public:
    ~DeferredCompositionPass() override = default;

    // The pass argument is not used; only the instance reaches the operation.
    Ogre::CompositorInstance::RenderSystemOperation* createOperation(Ogre::CompositorInstance* instance,
                                                                     const Ogre::CompositionPass* pass) override;
};

} // namespace deferred_shading
