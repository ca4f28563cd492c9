/*
 * Builds axis-aligned boxes as six textured quads in one section, for the stage props and items.
 * makeBoxMesh creates the material if it is missing, so the mesh keeps that name. It fills the
 * faces and converts the result to a mesh named "generated_box". The writers export that mesh and
 * remove it from the mesh manager, which frees the name for the next box. The skinned writers also
 * attach a skeleton and bind every vertex to its first bone, so the whole box moves rigidly.
 */
#include "tools/game_data/MeshWriter.h"

#include <Ogre.h>

namespace game_data
{

namespace
{

void addFace(Ogre::ManualObject& box, const Ogre::Vector3& normal, const Ogre::Vector3& up,
             const Ogre::Vector3& halfSize)
{
    // right = up × normal makes right × up equal the normal. The corners below therefore turn
    // counter-clockwise as seen from outside, so every face points outward.
    const Ogre::Vector3 right = up.crossProduct(normal);
    // The multiplication is component-wise: for +X and a half size of (0.9, 1.2, 0.05) the face
    // centre is (0.9, 0, 0).
    const Ogre::Vector3 centre = normal * halfSize;
    const Ogre::uint32 first = static_cast<Ogre::uint32>(box.getCurrentVertexCount());
    const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (const auto& corner : corners)
    {
        // The offset is scaled by the half size component-wise, so a door's +Z face spans ±0.9 in
        // x and ±1.2 in y.
        box.position(centre + (right * corner[0] + up * corner[1]) * halfSize);
        box.normal(normal);
        // v is flipped, so (−1, 1), the top-left corner along up, maps to texture (0, 0), the
        // top-left of the picture.
        box.textureCoord((corner[0] + 1) / 2, (1 - corner[1]) / 2);
    }
    box.quad(first, first + 1, first + 2, first + 3);
}

Ogre::MeshPtr makeBoxMesh(const Ogre::Vector3& halfSize, const std::string& material)
{
    const std::string& group = Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME;
    // The mesh keeps a material name only when the material is known here.
    if (!Ogre::MaterialManager::getSingleton().resourceExists(material, group))
        Ogre::MaterialManager::getSingleton().create(material, group);

    Ogre::ManualObject box("box");
    box.begin(material, Ogre::RenderOperation::OT_TRIANGLE_LIST, group);
    addFace(box, Ogre::Vector3::UNIT_X, Ogre::Vector3::UNIT_Y, halfSize);
    addFace(box, Ogre::Vector3::NEGATIVE_UNIT_X, Ogre::Vector3::UNIT_Y, halfSize);
    // The top and bottom faces use ∓Z as up, since up must not be parallel to the normal, or right
    // would be zero.
    addFace(box, Ogre::Vector3::UNIT_Y, Ogre::Vector3::NEGATIVE_UNIT_Z, halfSize);
    addFace(box, Ogre::Vector3::NEGATIVE_UNIT_Y, Ogre::Vector3::UNIT_Z, halfSize);
    addFace(box, Ogre::Vector3::UNIT_Z, Ogre::Vector3::UNIT_Y, halfSize);
    addFace(box, Ogre::Vector3::NEGATIVE_UNIT_Z, Ogre::Vector3::UNIT_Y, halfSize);
    box.end();
    return box.convertToMesh("generated_box", group);
}

} // namespace

void writeBoxMesh(const std::string& file, float halfSize, const std::string& material)
{
    writeBoxMesh(file, Ogre::Vector3(halfSize), material);
}

void writeBoxMesh(const std::string& file, const Ogre::Vector3& halfSize, const std::string& material)
{
    Ogre::MeshPtr mesh = makeBoxMesh(halfSize, material);
    Ogre::MeshSerializer().exportMesh(mesh.get(), file);
    Ogre::MeshManager::getSingleton().remove(mesh);
}

void writeSkinnedBoxMesh(const std::string& file, float halfSize, const std::string& material,
                         Ogre::SkeletonPtr skeleton)
{
    writeSkinnedBoxMesh(file, Ogre::Vector3(halfSize), material, skeleton);
}

void writeSkinnedBoxMesh(const std::string& file, const Ogre::Vector3& halfSize, const std::string& material,
                         Ogre::SkeletonPtr skeleton)
{
    Ogre::MeshPtr mesh = makeBoxMesh(halfSize, material);
    // The skeleton must be linked before bone assignments make sense. Every vertex then gets bone
    // 0 at weight 1, so the box follows that bone exactly.
    mesh->_notifySkeleton(skeleton);
    for (Ogre::SubMesh* submesh : mesh->getSubMeshes())
    {
        for (size_t vertex = 0; vertex < submesh->vertexData->vertexCount; ++vertex)
        {
            Ogre::VertexBoneAssignment assignment;
            assignment.vertexIndex = static_cast<unsigned>(vertex);
            assignment.boneIndex = 0;
            assignment.weight = 1;
            submesh->addBoneAssignment(assignment);
        }
    }
    Ogre::MeshSerializer().exportMesh(mesh.get(), file);
    Ogre::MeshManager::getSingleton().remove(mesh);
}

} // namespace game_data
