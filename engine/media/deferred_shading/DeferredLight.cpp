/*
 * Draws one scene light as a deferred light volume: a sphere for a point light, a cone for a
 * spotlight, a screen quad for a directional light. The light's type, attenuation and shadow
 * settings make a permutation of bits, from which the generator picks the material. rebuildVolume
 * makes a new mesh only when type, range or spotlight angle changed. Each frame updateFromCamera
 * loads that material, sets the frustum corner and shadow camera data on its programs, and picks
 * culling and depth test by whether the camera is inside the volume. The destructor frees the mesh
 * buffers.
 */
#include "engine/media/deferred_shading/DeferredLight.h"

#include <cmath>

#include <OgreCamera.h>
#include <OgreGpuProgramParams.h>
#include <OgreMaterial.h>
#include <OgrePass.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreShadowCameraSetup.h>
#include <OgreTechnique.h>
#include <OgreViewport.h>

#include "engine/media/deferred_shading/LightBits.h"
#include "engine/media/deferred_shading/LightMaterialGenerator.h"
#include "engine/media/deferred_shading/LightMeshes.h"

namespace deferred_shading
{

const std::string DeferredLight::SHADOW_CAMERA_NAME = "ShadowCameraSetupCam";

namespace
{

const int SPHERE_RINGS = 10;
const int SPHERE_SEGMENTS = 10;
const int CONE_SEGMENTS = 20;
const int DEGREES_PER_CONE_RING = 15;
const float DIRECTIONAL_RADIUS = 150;

// The view-space far top-right corner of the camera's frustum.
Ogre::Vector3 farCorner(Ogre::Camera* camera)
{
    return camera->getViewMatrix(true) * camera->getWorldSpaceCorners()[4];
}

void setIfDefined(const Ogre::GpuProgramParametersSharedPtr& parameters, const std::string& name,
                  const Ogre::Vector3& value)
{
    // Names a program does not declare are skipped, so the same calls serve the shaders of every
    // permutation.
    if (parameters && parameters->_findNamedConstantDefinition(name))
        parameters->setNamedConstant(name, value);
}

void setIfDefined(const Ogre::GpuProgramParametersSharedPtr& parameters, const std::string& name, float value)
{
    if (parameters && parameters->_findNamedConstantDefinition(name))
        parameters->setNamedConstant(name, value);
}

} // namespace

DeferredLight::DeferredLight(const boost::shared_ptr<LightMaterialGenerator>& generator, Ogre::Light* parentLight)
    : parentLight(parentLight), generator(generator)
{
    mRenderOp.operationType = Ogre::RenderOperation::OT_TRIANGLE_LIST;
    mRenderOp.useIndexes = true;
    // Null vertex data means no mesh yet, which makes the first rebuildVolume build one whatever
    // the built values hold.
    mRenderOp.vertexData = nullptr;
    mRenderOp.indexData = nullptr;
    updateFromLight();
}

DeferredLight::~DeferredLight()
{
    light_meshes::release(mRenderOp);
}

void DeferredLight::updateFromLight()
{
    // A directional light passes 1, 0, 0, which setAttenuation reads as no attenuation.
    if (parentLight->getType() == Ogre::Light::LT_DIRECTIONAL)
        setAttenuation(1, 0, 0);
    else
        setAttenuation(parentLight->getAttenuationConstant(), parentLight->getAttenuationLinear(),
                       parentLight->getAttenuationQuadric());
    // Specular is always on; the shadow bit below follows castsShadows at each update, so a change
    // of shadow settings switches material.
    permutation.add(light_bits::SPECULAR);
    if (castsShadows())
        permutation.add(light_bits::SHADOW_CASTER);
    else
        permutation.remove(light_bits::SHADOW_CASTER);
}

void DeferredLight::setAttenuation(float constant, float linear, float quadratic)
{
    // The volume follows the light's range; the three factors only choose the ATTENUATED bit,
    // which 1, 0, 0 leaves off.
    rebuildVolume(parentLight->getAttenuationRange());
    if (parentLight->getType() == Ogre::Light::LT_DIRECTIONAL || (constant == 1 && linear == 0 && quadratic == 0))
        permutation.remove(light_bits::ATTENUATED);
    else
        permutation.add(light_bits::ATTENUATED);
}

void DeferredLight::rebuildVolume(float range)
{
    const Ogre::Light::LightTypes type = parentLight->getType();
    const float halfAngle = parentLight->getSpotlightOuterAngle().valueRadians() / 2;
    // The angle counts only for spotlights, so a point light's spot angle changing never rebuilds
    // its sphere.
    if (mRenderOp.vertexData && type == builtType && range == builtRange &&
        (type != Ogre::Light::LT_SPOTLIGHT || halfAngle == builtAngle))
        return;
    builtType = type;
    builtRange = range;
    builtAngle = halfAngle;

    // All type bits are cleared first, so exactly the one for the current type is set below.
    permutation.remove(light_bits::POINT | light_bits::SPOT | light_bits::DIRECTIONAL);
    switch (type)
    {
    case Ogre::Light::LT_POINT:
    {
        // The radius is taken from the mesh the builder returns, not from the range directly.
        radius = light_meshes::buildSphere(mRenderOp, range, SPHERE_RINGS, SPHERE_SEGMENTS).radius;
        setBoundingBox(Ogre::AxisAlignedBox(-radius, -radius, -radius, radius, radius, radius));
        ignoreWorld = false;
        permutation.add(light_bits::POINT);
        break;
    }
    case Ogre::Light::LT_DIRECTIONAL:
        light_meshes::buildScreenQuad(mRenderOp);
        setBoundingBox(Ogre::AxisAlignedBox(-100, -100, -100, 100, 100, 100));
        radius = DIRECTIONAL_RADIUS;
        // ignoreWorld makes getSquaredViewDepth return 0 for the screen quad, which has no
        // position of its own.
        ignoreWorld = true;
        permutation.add(light_bits::DIRECTIONAL);
        break;
    case Ogre::Light::LT_SPOTLIGHT:
    {
        // One ring per 15 degrees plus one: a half angle of 30° gives 3 rings, 45° gives 4, 10°
        // gives 1.
        const int rings = int(Ogre::Radian(halfAngle).valueDegrees()) / DEGREES_PER_CONE_RING + 1;
        const light_meshes::Extent extent =
            light_meshes::buildCone(mRenderOp, range, halfAngle, CONE_SEGMENTS, rings);
        radius = extent.radius;
        // The mesh's own half angle, kept for isCameraInside rather than the light's.
        volumeHalfAngle = extent.halfAngle;
        setBoundingBox(light_meshes::coneBounds(radius, volumeHalfAngle));
        ignoreWorld = false;
        permutation.add(light_bits::SPOT);
        break;
    }
    }
}

bool DeferredLight::castsShadows() const
{
    Ogre::SceneManager* sceneManager = parentLight->_getManager();
    // Only directional lights and spotlights cast shadows here, and only when the light has a
    // manager with a shadow technique in use.
    return sceneManager && sceneManager->isShadowTechniqueInUse() && parentLight->getCastShadows() &&
           (parentLight->getType() == Ogre::Light::LT_DIRECTIONAL ||
            parentLight->getType() == Ogre::Light::LT_SPOTLIGHT);
}

const Ogre::MaterialPtr& DeferredLight::getMaterial() const
{
    return generator->getMaterial(permutation);
}

void DeferredLight::getWorldTransforms(Ogre::Matrix4* transforms) const
{
    Ogre::Quaternion orientation = Ogre::Quaternion::IDENTITY;
    if (parentLight->getType() == Ogre::Light::LT_SPOTLIGHT)
        orientation = Ogre::Vector3::UNIT_Y.getRotationTo(parentLight->getDerivedDirection());
    transforms->makeTransform(parentLight->getDerivedPosition(), Ogre::Vector3::UNIT_SCALE, orientation);
}

Ogre::Real DeferredLight::getSquaredViewDepth(const Ogre::Camera* camera) const
{
    if (ignoreWorld)
        return 0;
    // The volume hangs on no node of its own; it stands where its light is.
    return camera->getDerivedPosition().squaredDistance(parentLight->getDerivedPosition());
}

bool DeferredLight::isCameraInside(const Ogre::Camera* camera) const
{
    const float nearClip = camera->getNearClipDistance();
    const Ogre::Vector3 cameraPosition = camera->getDerivedPosition();
    const Ogre::Vector3 lightPosition = parentLight->getDerivedPosition();
    switch (parentLight->getType())
    {
    case Ogre::Light::LT_POINT:
        // With near clip 0.1 and radius 10, the camera counts as inside within 11 units of the
        // light.
        return cameraPosition.distance(lightPosition) <= (nearClip + 1) * radius;
    case Ogre::Light::LT_SPOTLIGHT:
    {
        // The mesh's cone, a little wider than the light's.
        const Ogre::Radian halfAngle(volumeHalfAngle);
        const Ogre::Vector3 direction = parentLight->getDerivedDirection();
        // The apex moves back so that the cone's sides clear the near plane.
        const Ogre::Vector3 shift = -direction * (nearClip / Ogre::Math::Tan(halfAngle));
        const Ogre::Vector3 fromApex = cameraPosition - (lightPosition + shift);
        const float cosine = fromApex.normalisedCopy().dotProduct(direction.normalisedCopy());
        // The cosine is clamped because rounding can push it just past ±1, where acos gives no
        // number.
        const float angle = std::acos(std::max(-1.0f, std::min(1.0f, cosine)));
        return angle <= halfAngle.valueRadians() && fromApex.length() <= radius + shift.length();
    }
    default:
        // A directional light is never inside; its passes below do not depend on it.
        return false;
    }
}

DeferredLight::ShadowView DeferredLight::placeShadowCamera(Ogre::Camera* camera) const
{
    // A temporary camera: the library's set-up moves it through a scene node.
    Ogre::SceneManager* sceneManager = parentLight->_getManager();
    // Made and destroyed on every call, so nothing of it outlives the returned position and far
    // clip.
    Ogre::Camera* shadowCamera = OGRE_NEW Ogre::Camera(SHADOW_CAMERA_NAME, nullptr);
    Ogre::SceneNode* node = sceneManager->createSceneNode();
    node->attachObject(shadowCamera);
    shadowCamera->_notifyViewport(camera->getViewport());
    sceneManager->getShadowCameraSetup()->getShadowCamera(sceneManager, camera, camera->getViewport(), parentLight,
                                                           shadowCamera, 0);
    // Read before the node and camera are destroyed below.
    const ShadowView view{shadowCamera->getDerivedPosition(), shadowCamera->getFarClipDistance()};
    node->detachAllObjects();
    sceneManager->destroySceneNode(node);
    OGRE_DELETE shadowCamera;
    return view;
}

void DeferredLight::updateFromCamera(Ogre::Camera* camera)
{
    const Ogre::MaterialPtr& material = getMaterial();
    // Loaded first, so its techniques and passes have program parameters to set.
    if (!material->isLoaded())
        material->load();
    const Ogre::Vector3 corner = farCorner(camera);
    const ShadowView shadowView = placeShadowCamera(camera);
    const bool inside = isCameraInside(camera);
    for (Ogre::Technique* technique : material->getTechniques())
    {
        for (Ogre::Pass* pass : technique->getPasses())
        {
            if (pass->hasVertexProgram())
                setIfDefined(pass->getVertexProgramParameters(), "farCorner", corner);
            if (pass->hasFragmentProgram())
            {
                const Ogre::GpuProgramParametersSharedPtr parameters = pass->getFragmentProgramParameters();
                setIfDefined(parameters, "farCorner", corner);
                setIfDefined(parameters, "shadowCameraPosition", shadowView.position);
                setIfDefined(parameters, "shadowFarClip", shadowView.farClip);
            }
            if (parentLight->getType() == Ogre::Light::LT_DIRECTIONAL)
            {
                // The screen quad covers the whole view, so it is drawn without depth test.
                pass->setCullingMode(Ogre::CULL_CLOCKWISE);
                pass->setDepthCheckEnabled(false);
                continue;
            }
            // From outside, front faces are drawn where they lie in front of the scene's depth,
            // with LESS_EQUAL.
            pass->setDepthCheckEnabled(true);
            // From inside, the far faces are drawn where they lie behind the scene.
            pass->setCullingMode(inside ? Ogre::CULL_ANTICLOCKWISE : Ogre::CULL_CLOCKWISE);
            pass->setDepthFunction(inside ? Ogre::CMPF_GREATER_EQUAL : Ogre::CMPF_LESS_EQUAL);
        }
    }
}

} // namespace deferred_shading
