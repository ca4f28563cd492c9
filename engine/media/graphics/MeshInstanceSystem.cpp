#include "engine/media/graphics/MeshInstanceSystem.h"

#include <Ogre.h>

namespace graphics
{

const std::string MeshInstanceSystem::PLACEHOLDER_MESH = "none";
const std::string MeshInstanceSystem::PLACEHOLDER_MATERIAL = "deferred_default_mat";

void MeshInstanceSystem::initialise(Ogre::SceneManager* sceneManager)
{
    this->sceneManager = sceneManager;
    const std::string& group = Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME;
    // One triangle of zero area: a valid entity that draws nothing. The
    // game's material scripts are not read yet: the mesh starts on the
    // renderer's default material and takes its own once they are.
    Ogre::ManualObject* placeholder = sceneManager->createManualObject(PLACEHOLDER_MESH);
    placeholder->begin(Ogre::MaterialManager::getSingleton().getDefaultMaterial(),
                       Ogre::RenderOperation::OT_TRIANGLE_LIST);
    for (int vertex = 0; vertex < 3; ++vertex)
        placeholder->position(0, 0, 0);
    placeholder->triangle(0, 1, 2);
    placeholder->end();
    placeholder->convertToMesh(PLACEHOLDER_MESH, group);
    sceneManager->destroyManualObject(placeholder);
}

void MeshInstanceSystem::assignMaterial()
{
    const std::string& group = Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME;
    Ogre::MeshPtr placeholder = Ogre::MeshManager::getSingleton().getByName(PLACEHOLDER_MESH, group);
    if (placeholder)
        placeholder->getSubMesh(0)->setMaterialName(PLACEHOLDER_MATERIAL, group);
}

} // namespace graphics
