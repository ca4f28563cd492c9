/*
 * A renderable quad that covers the screen with one named material. The constructor builds the
 * quad's vertices through the light mesh code and looks the material up in any resource group,
 * loading it if found and logging an error if not. The destructor frees the vertices.
 * updateFromCamera hands the view-space far corner to every pass of the material's best technique.
 */
#include "engine/media/deferred_shading/ScreenQuad.h"

#include <OgreCamera.h>
#include <OgreLogManager.h>
#include <OgreMaterialManager.h>
#include <OgrePass.h>
#include <OgreTechnique.h>

#include "engine/media/deferred_shading/LightMeshes.h"

namespace deferred_shading
{

namespace
{

void setFarCorner(const Ogre::GpuProgramParametersSharedPtr& parameters, const Ogre::Vector3& corner)
{
    if (parameters && parameters->_findNamedConstantDefinition("farCorner"))
        parameters->setNamedConstant("farCorner", corner);
}

} // namespace

ScreenQuad::ScreenQuad(const std::string& materialName)
{
    // buildScreenQuad releases whatever these hold first, so they must start null.
    mRenderOp.vertexData = nullptr;
    mRenderOp.indexData = nullptr;
    light_meshes::buildScreenQuad(mRenderOp);
    // This is a fixed box of ±100, in line with the bounding radius of 100.
    setBoundingBox(Ogre::AxisAlignedBox(-100, -100, -100, 100, 100, 100));
    mMaterial = Ogre::MaterialManager::getSingleton().getByName(
        materialName, Ogre::ResourceGroupManager::AUTODETECT_RESOURCE_GROUP_NAME);
    if (mMaterial)
        mMaterial->load();
    else
        Ogre::LogManager::getSingleton().logError("Couldn't find the material \"" + materialName + "\"!");
}

ScreenQuad::~ScreenQuad()
{
    light_meshes::release(mRenderOp);
}

void ScreenQuad::getWorldTransforms(Ogre::Matrix4* transforms) const
{
    *transforms = Ogre::Matrix4::IDENTITY;
}

void ScreenQuad::updateFromCamera(Ogre::Camera* camera)
{
    if (!mMaterial)
        return;
    // This is corner 4 of the camera's frustum in view space. It is written into vertex and
    // fragment programs alike, wherever they declare farCorner.
    const Ogre::Vector3 corner = camera->getViewMatrix(true) * camera->getWorldSpaceCorners()[4];
    Ogre::Technique* technique = mMaterial->getBestTechnique();
    if (!technique)
        return;
    for (Ogre::Pass* pass : technique->getPasses())
    {
        if (pass->hasVertexProgram())
            setFarCorner(pass->getVertexProgramParameters(), corner);
        if (pass->hasFragmentProgram())
            setFarCorner(pass->getFragmentProgramParameters(), corner);
    }
}

} // namespace deferred_shading
