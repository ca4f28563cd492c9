/*
 * Draws the deferred lights for one compositor pass: each time it executes, it injects the ambient
 * quad's passes and then one volume's passes per light touching the camera's frustum into the
 * scene manager. Volumes are made the first time a light is seen, kept in a map keyed by the light
 * pointer, and refreshed from their light on every later frame; all of them share one light
 * material generator. When a light's drawing throws, its permutation is recorded and every light
 * with that permutation is skipped from then on. Shadow-casting lights get their shadow texture
 * prepared and bound just before their passes go in.
 */
#include "engine/media/deferred_shading/DeferredRenderOperation.h"

#include <exception>

#include <OgreCamera.h>
#include <OgreCompositorChain.h>
#include <OgreLogManager.h>
#include <OgrePass.h>
#include <OgreSceneManager.h>
#include <OgreTechnique.h>
#include <OgreTextureUnitState.h>
#include <OgreViewport.h>

#include "engine/media/deferred_shading/DeferredAmbientLight.h"
#include "engine/media/deferred_shading/DeferredLight.h"
#include "engine/media/deferred_shading/LightMaterialGenerator.h"

namespace deferred_shading
{

namespace
{

const std::string SHADOW_MAP_UNIT = "shadowMap";

// The renderable is submitted once per pass, in the technique's pass order; lights is null for the
// ambient quad and a one-light list for a volume.
void injectTechnique(Ogre::SceneManager* sceneManager, Ogre::Technique* technique, Ogre::Renderable* renderable,
                     const Ogre::LightList* lights)
{
    for (Ogre::Pass* pass : technique->getPasses())
        sceneManager->_injectRenderWithPass(pass, renderable, false, false, lights);
}

} // namespace

DeferredRenderOperation::DeferredRenderOperation(Ogre::CompositorInstance* instance)
    : ambientLight(new DeferredAmbientLight()),
      lightMaterialGenerator(new LightMaterialGenerator()),
      viewport(instance->getChain()->getViewport())
{
}

DeferredRenderOperation::~DeferredRenderOperation() = default;

void DeferredRenderOperation::execute(Ogre::SceneManager* sceneManager, Ogre::RenderSystem*)
{
    Ogre::Camera* camera = viewport->getCamera();
    // Without an ambient material only the light volumes are drawn, over whatever the G-buffer
    // pass left.
    if (ambientLight->hasMaterial())
    {
        ambientLight->updateFromCamera(camera);
        if (Ogre::Technique* technique = ambientLight->getMaterial()->getBestTechnique())
            injectTechnique(sceneManager, technique, ambientLight.get(), nullptr);
    }
    // A copy: preparing shadow textures renders the scene again.
    const Ogre::LightList visible = sceneManager->_getLightsAffectingFrustum();
    for (Ogre::Light* light : visible)
        renderLight(sceneManager, camera, light);
}

void DeferredRenderOperation::renderLight(Ogre::SceneManager* sceneManager, Ogre::Camera* camera, Ogre::Light* light)
{
    Ogre::LightList one;
    one.push_back(light);
    // A known light is refreshed first, so a light whose type, range or shadows changed has its
    // new permutation by the time it is checked below.
    DeferredLight* volume = findDeferredLight(light);
    if (volume)
        volume->updateFromLight();
    else
        volume = createDeferredLight(light);
    const int permutation = volume->getPermutation().getValue();
    // The check is by permutation, not by light: one throwing spot light with shadows silences
    // every other light of that same permutation.
    if (failedPermutations.count(permutation))
        return;
    try
    {
        volume->updateFromCamera(camera);
        Ogre::Technique* technique = volume->getMaterial()->getBestTechnique();
        // A material with no usable technique draws nothing this frame but is not recorded as
        // failed, so it is tried again next frame.
        if (!technique)
            return;
        if (volume->castsShadows())
            attachShadowTexture(sceneManager, camera, technique, one);
        injectTechnique(sceneManager, technique, volume, &one);
    }
    catch (const std::exception& error)
    {
        // Bad light data must not end the frame: that light stays dark.
        failedPermutations.insert(permutation);
        Ogre::LogManager::getSingleton().logError("The light \"" + light->getName() + "\" can't be drawn: " +
                                                  error.what());
    }
}

void DeferredRenderOperation::attachShadowTexture(Ogre::SceneManager* sceneManager, Ogre::Camera* camera,
                                                  Ogre::Technique* technique, const Ogre::LightList& lights)
{
    // The shadow render happens inside the light pass, so the scene manager's current render is
    // paused around it and resumed before the light's passes are injected.
    Ogre::SceneManager::RenderContext* context = sceneManager->_pauseRendering();
    sceneManager->prepareShadowTextures(camera, viewport, &lights);
    sceneManager->_resumeRendering(context);
    // Only the unit named "shadowMap" in pass 0 receives the texture; if the template lacks it,
    // the light is drawn without binding one.
    Ogre::TextureUnitState* unit = technique->getPass(0)->getTextureUnitState(SHADOW_MAP_UNIT);
    if (!unit)
        return;
    // Index 0 is taken because only this one light was handed to prepareShadowTextures.
    const Ogre::TexturePtr& shadowTexture = sceneManager->getShadowTexture(0);
    // Compared first so the unit is only re-pointed when the shadow texture differs from the one
    // it already holds.
    if (unit->_getTexturePtr() != shadowTexture)
        unit->_setTexturePtr(shadowTexture);
}

DeferredLight* DeferredRenderOperation::findDeferredLight(Ogre::Light* light) const
{
    const auto found = lights.find(light);
    return found == lights.end() ? nullptr : found->second.get();
}

DeferredLight* DeferredRenderOperation::createDeferredLight(Ogre::Light* light)
{
    // The map owns the volume and keeps it for the life of the operation; the generator is shared
    // with every other volume.
    boost::shared_ptr<DeferredLight> volume(new DeferredLight(lightMaterialGenerator, light));
    lights[light] = volume;
    return volume.get();
}

} // namespace deferred_shading
