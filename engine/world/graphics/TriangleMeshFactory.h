#pragma once

#include <boost/shared_ptr.hpp>

#include "engine/core/utils/TriangleMesh.h"

namespace Ogre
{
class Entity;
class SubMesh;
class VertexData;
} // namespace Ogre

namespace graphics
{

// Copies the positions and triangles of a render mesh for a mesh collision shape.
class TriangleMeshFactory
{
public:
    virtual ~TriangleMeshFactory() = default;

    // A submesh index of 0 or more copies that submesh alone; a negative one
    // copies every submesh in order. Positions are scaled. An index past the
    // last submesh is refused.
    boost::shared_ptr<utils::TriangleMesh> createTriangleMesh(Ogre::Entity* entity, float scale, int submeshIndex);

private:
    // Appends the vertices of the data and returns the index of its first one.
    static int appendVertices(utils::TriangleMesh& mesh, Ogre::VertexData& vertexData, float scale);
    static void appendIndices(utils::TriangleMesh& mesh, Ogre::SubMesh& submesh, int base);
};

} // namespace graphics
