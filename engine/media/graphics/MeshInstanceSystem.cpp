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
    // One triangle of zero area: a valid entity that draws nothing.
    Ogre::ManualObject* placeholder = sceneManager->createManualObject(PLACEHOLDER_MESH);
    placeholder->begin(PLACEHOLDER_MATERIAL, Ogre::RenderOperation::OT_TRIANGLE_LIST, group);
    for (int vertex = 0; vertex < 3; ++vertex)
        placeholder->position(0, 0, 0);
    placeholder->triangle(0, 1, 2);
    placeholder->end();
    placeholder->convertToMesh(PLACEHOLDER_MESH, group);
    sceneManager->destroyManualObject(placeholder);
}

} // namespace graphics
