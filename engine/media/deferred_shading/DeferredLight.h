#pragma once

#include <boost/shared_ptr.hpp>
#include <OgreLight.h>
#include <OgreSimpleRenderable.h>

#include "engine/core/utils/Permutation.h"

namespace Ogre
{
class Camera;
class SceneNode;
}

namespace deferred_shading
{

class LightMaterialGenerator;

// The volume that stands for one light of the scene while the lights are
// drawn over the G-buffer: its mesh covers the pixels the light can reach.
class DeferredLight : public Ogre::SimpleRenderable
{
public:
    static const std::string SHADOW_CAMERA_NAME;

    DeferredLight(const boost::shared_ptr<LightMaterialGenerator>& generator, Ogre::Light* parentLight);
    ~DeferredLight() override;

    // Follows the light's type, range, attenuation and shadows.
    void updateFromLight();
    // The per-frame parameters and render state of the volume's passes.
    void updateFromCamera(Ogre::Camera* camera);
    bool isCameraInside(const Ogre::Camera* camera) const;
    virtual bool castsShadows() const;

    const Ogre::MaterialPtr& getMaterial() const override;
    void getWorldTransforms(Ogre::Matrix4* transforms) const override;
    Ogre::Real getSquaredViewDepth(const Ogre::Camera* camera) const override;
    Ogre::Real getBoundingRadius() const override { return radius; }

    utils::Permutation getPermutation() const { return permutation; }
    Ogre::Light* getParentLight() const { return parentLight; }
    bool ignoresWorld() const { return ignoreWorld; }

private:
    void setAttenuation(float constant, float linear, float quadratic);
    void rebuildVolume(float range);
    struct ShadowView
    {
        Ogre::Vector3 position;
        float farClip;
    };
    ShadowView placeShadowCamera(Ogre::Camera* camera) const;

    Ogre::Light* parentLight;
    boost::shared_ptr<LightMaterialGenerator> generator;
    utils::Permutation permutation;
    // How far the mesh reaches, a little beyond the light's range.
    float radius = 0;
    float volumeHalfAngle = 0;
    bool ignoreWorld = false;
    // What the current mesh was built from; the mesh stays while they stay.
    Ogre::Light::LightTypes builtType = Ogre::Light::LT_POINT;
    float builtRange = -1;
    float builtAngle = -1;
};

} // namespace deferred_shading
