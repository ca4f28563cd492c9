/*
 * Compositor listeners that set shader constants before a material renders. Each one looks up the
 * first pass of the material's best technique and writes a constant only if that pass's program
 * declares it. This lets the same listener sit on compositors whose programs lack some of the
 * constants.
 */
#include "engine/media/deferred_shading/PostEffectListeners.h"

#include <OgreCamera.h>
#include <OgreCompositorChain.h>
#include <OgreMaterial.h>
#include <OgrePass.h>
#include <OgreTechnique.h>
#include <OgreViewport.h>

namespace deferred_shading
{

namespace
{

// Returns null when the material has no usable technique, and callers then set nothing.
Ogre::Pass* firstPass(const Ogre::MaterialPtr& material)
{
    Ogre::Technique* technique = material->getBestTechnique();
    return technique ? technique->getPass(0) : nullptr;
}

bool declares(const Ogre::GpuProgramParametersSharedPtr& parameters, const std::string& name)
{
    return parameters && parameters->_findNamedConstantDefinition(name);
}

// Clip space to texture space, with the texture's rows running downwards.
const Ogre::Matrix4 CLIP_TO_TEXTURE(0.5f, 0, 0, 0.5f, 0, -0.5f, 0, 0.5f, 0, 0, 1, 0, 0, 0, 0, 1);

} // namespace

void GammaCorrectionListener::notifyMaterialRender(Ogre::uint32, Ogre::MaterialPtr& material)
{
    // Also on the effects that may apply the gamma in its stead, whose other
    // programs have none.
    Ogre::Pass* pass = firstPass(material);
    if (pass && pass->hasFragmentProgram() && declares(pass->getFragmentProgramParameters(), "gamma"))
        pass->getFragmentProgramParameters()->setNamedConstant("gamma", gamma);
}

void FxaaListener::setParams(float edgeThreshold, float minimumEdgeThreshold, float subpixelAmount)
{
    params = Ogre::Vector3(edgeThreshold, minimumEdgeThreshold, subpixelAmount);
}

void FxaaListener::notifyMaterialRender(Ogre::uint32, Ogre::MaterialPtr& material)
{
    Ogre::Pass* pass = firstPass(material);
    if (!pass || !pass->hasFragmentProgram())
        return;
    const Ogre::GpuProgramParametersSharedPtr parameters = pass->getFragmentProgramParameters();
    if (declares(parameters, "fxaaParams"))
        parameters->setNamedConstant("fxaaParams", params);
}

void SsaoListener::notifyMaterialRender(Ogre::uint32 passId, Ogre::MaterialPtr& material)
{
    // Only the pass tagged SSAO_PASS_ID gets the camera values, and other passes of the same
    // compositor are left alone.
    if (passId != SSAO_PASS_ID)
        return;
    Ogre::Camera* camera = instance->getChain()->getViewport()->getCamera();
    // This is corner 4 of the camera's frustum, moved into view space. It is computed before the
    // pass check and handed only to a vertex program that declares farCorner.
    const Ogre::Vector3 farCorner = camera->getViewMatrix(true) * camera->getWorldSpaceCorners()[4];
    Ogre::Pass* pass = firstPass(material);
    if (!pass)
        return;
    if (pass->hasVertexProgram() && declares(pass->getVertexProgramParameters(), "farCorner"))
        pass->getVertexProgramParameters()->setNamedConstant("farCorner", farCorner);
    if (!pass->hasFragmentProgram())
        return;
    const Ogre::GpuProgramParametersSharedPtr parameters = pass->getFragmentProgramParameters();
    // CLIP_TO_TEXTURE maps clip x and y from [-1, 1] to [0, 1] with y flipped: clip (1, 1) lands
    // at texture (1, 0), and clip (-1, -1) at (0, 1).
    if (declares(parameters, "projectionMatrixRSDepth"))
        parameters->setNamedConstant("projectionMatrixRSDepth",
                                     CLIP_TO_TEXTURE * camera->getProjectionMatrixWithRSDepth());
    if (declares(parameters, "far"))
        parameters->setNamedConstant("far", camera->getFarClipDistance());
}

} // namespace deferred_shading
