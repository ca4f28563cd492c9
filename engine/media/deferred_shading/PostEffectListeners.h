#pragma once

#include <OgreCompositorInstance.h>
#include <OgreVector.h>

namespace deferred_shading
{

// Hands "gamma" to the materials that declare it: the gamma correction's and
// those of the effect that applies the gamma in its stead.
class GammaCorrectionListener : public Ogre::CompositorInstance::Listener
{
public:
    void notifyMaterialRender(Ogre::uint32 passId, Ogre::MaterialPtr& material) override;
    void setGamma(float value) { gamma = value; }
    float getGamma() const { return gamma; }

private:
    float gamma = 1.0f;
};

// Hands "fxaaParams" to the FXAA materials that declare it.
class FxaaListener : public Ogre::CompositorInstance::Listener
{
public:
    void notifyMaterialRender(Ogre::uint32 passId, Ogre::MaterialPtr& material) override;
    void setParams(float edgeThreshold, float minimumEdgeThreshold, float subpixelAmount);
    const Ogre::Vector3& getParams() const { return params; }

private:
    Ogre::Vector3 params{1.0f / 6.0f, 1.0f / 12.0f, 0.75f};
};

// Feeds the SSAO pass the camera's far corner, projection and far distance.
class SsaoListener : public Ogre::CompositorInstance::Listener
{
public:
    static const Ogre::uint32 SSAO_PASS_ID = 42;

    explicit SsaoListener(Ogre::CompositorInstance* instance) : instance(instance) {}
    void notifyMaterialRender(Ogre::uint32 passId, Ogre::MaterialPtr& material) override;

private:
    Ogre::CompositorInstance* instance;
};

} // namespace deferred_shading
