#pragma once

#include <string>

#include <OgreSkeleton.h>
#include <OgreVector.h>

namespace game_data
{

// Writes a box centred on the origin, with normals and texture coordinates,
// as a binary mesh that uses the named material.
void writeBoxMesh(const std::string& file, float halfSize, const std::string& material);
void writeBoxMesh(const std::string& file, const Ogre::Vector3& halfExtents, const std::string& material);
// The same box with every vertex bound to the skeleton's first bone.
void writeSkinnedBoxMesh(const std::string& file, float halfSize, const std::string& material,
                         Ogre::SkeletonPtr skeleton);
void writeSkinnedBoxMesh(const std::string& file, const Ogre::Vector3& halfExtents, const std::string& material,
                         Ogre::SkeletonPtr skeleton);

} // namespace game_data
