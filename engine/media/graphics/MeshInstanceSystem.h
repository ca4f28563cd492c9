#pragma once

#include <string>

#include "engine/core/utils/Singleton.h"

namespace Ogre
{
class SceneManager;
}

namespace graphics
{

// Registers the invisible placeholder mesh "none" that object entries may name.
// Exists from static initialisation on, so its construction needs no renderer.
class MeshInstanceSystem : public utils::Singleton<MeshInstanceSystem>
{
public:
    static const std::string PLACEHOLDER_MESH;
    static const std::string PLACEHOLDER_MATERIAL;

    virtual ~MeshInstanceSystem() = default;

    // Once the renderer runs: builds the placeholder mesh.
    void initialise(Ogre::SceneManager* sceneManager);
    // Once the game's material scripts are read: gives the mesh its material.
    void assignMaterial();

private:
    Ogre::SceneManager* sceneManager = nullptr;
};

} // namespace graphics
