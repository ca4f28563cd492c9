/*
 * Compositor logics for gamma correction, FXAA and SSAO, each wiring its compositor instances to
 * one listener of the matching kind.
 */
#pragma once

#include <boost/shared_ptr.hpp>
#include <OgreCompositorLogic.h>

namespace deferred_shading
{

// The listeners are only held by pointer here, so their full types are needed only where the
// logics are defined.
class FxaaListener;
class GammaCorrectionListener;
class SsaoListener;

// The logics keep their listener, so the values outlive any compositor instance.
class GammaCorrectionLogic : public Ogre::CompositorLogic
{
public:
    void compositorInstanceCreated(Ogre::CompositorInstance* instance) override;
    void setGamma(float gamma);

private:
    boost::shared_ptr<GammaCorrectionListener> listener;
};

class FxaaLogic : public Ogre::CompositorLogic
{
public:
    void compositorInstanceCreated(Ogre::CompositorInstance* instance) override;
    void setFxaaParams(float edgeThreshold, float minimumEdgeThreshold, float subpixelAmount);

private:
    boost::shared_ptr<FxaaListener> listener;
};

class SsaoLogic : public Ogre::CompositorLogic
{
public:
    void compositorInstanceCreated(Ogre::CompositorInstance* instance) override;
    void compositorInstanceDestroyed(Ogre::CompositorInstance* instance) override;

private:
    // Held between an instance's creation and its destruction, and empty before the first instance
    // and after a destroy.
    boost::shared_ptr<SsaoListener> listener;
};

} // namespace deferred_shading
