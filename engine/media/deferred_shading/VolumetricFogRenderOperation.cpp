/*
 * Draws the volumetric fog quad each time the compositor runs this operation: it refreshes the
 * quad from the viewport's current camera, then renders every pass of the fog material's best
 * technique with the lights affecting the frustum. The renderable is made once per operation, and
 * the viewport is taken from the compositor chain at construction.
 */
#include "engine/media/deferred_shading/VolumetricFogRenderOperation.h"

#include <OgreCompositorChain.h>
#include <OgrePass.h>
#include <OgreSceneManager.h>
#include <OgreTechnique.h>
#include <OgreViewport.h>

#include "engine/media/deferred_shading/VolumetricFogRenderable.h"

namespace deferred_shading
{

VolumetricFogRenderOperation::VolumetricFogRenderOperation(Ogre::CompositorInstance* instance)
    : fog(new VolumetricFogRenderable()), viewport(instance->getChain()->getViewport())
{
}

VolumetricFogRenderOperation::~VolumetricFogRenderOperation() = default;

void VolumetricFogRenderOperation::execute(Ogre::SceneManager* sceneManager, Ogre::RenderSystem*)
{
    // With no material there is nothing to draw, so the camera update is skipped as well.
    if (!fog->hasMaterial())
        return;
    fog->updateFromCamera(viewport->getCamera());
    Ogre::Technique* technique = fog->getMaterial()->getBestTechnique();
    if (!technique)
        return;
    const Ogre::LightList& lights = sceneManager->_getLightsAffectingFrustum();
    for (Ogre::Pass* pass : technique->getPasses())
        sceneManager->_injectRenderWithPass(pass, fog.get(), false, false, &lights);
}

} // namespace deferred_shading
