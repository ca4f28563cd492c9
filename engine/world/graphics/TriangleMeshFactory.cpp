/*
 * Reads vertex positions and index buffers from an Ogre mesh into one flat TriangleMesh.
 * createTriangleMesh picks one submesh or all of them. appendVertices pushes three scaled floats
 * per vertex and returns the vertex index where they start. appendIndices adds that base to every
 * index, so triangles from several submeshes point into the combined vertex list. Each buffer is
 * held through a ReadLock, which unlocks it when the lock leaves scope, on an early return or an
 * exception as well.
 */
#include "engine/world/graphics/TriangleMeshFactory.h"

#include <cstdint>
#include <stdexcept>
#include <string>

#include <OgreEntity.h>
#include <OgreHardwareBufferManager.h>
#include <OgreMesh.h>
#include <OgreSubMesh.h>
#include <OgreVertexIndexData.h>

namespace graphics
{

namespace
{

// Keeps a hardware buffer locked for reading while it lives.
class ReadLock
{
public:
    // The lock is taken in the initialiser, so data is valid for the whole life of the object.
    explicit ReadLock(Ogre::HardwareBuffer& buffer)
        : buffer(buffer), data(buffer.lock(Ogre::HardwareBuffer::HBL_READ_ONLY))
    {
    }
    ~ReadLock() { buffer.unlock(); }
    // Copying is deleted so one lock can never unlock its buffer twice.
    ReadLock(const ReadLock&) = delete;
    ReadLock& operator=(const ReadLock&) = delete;

    unsigned char* bytes() const { return static_cast<unsigned char*>(data); }

private:
    Ogre::HardwareBuffer& buffer;
    void* data;
};

template <class Index>
void copyIndices(const unsigned char* bytes, std::size_t count, int base, utils::TriangleMesh& mesh)
{
    const Index* indices = reinterpret_cast<const Index*>(bytes);
    for (std::size_t i = 0; i < count; ++i)
        mesh.indices.push_back(static_cast<std::int32_t>(indices[i]) + base);
}

} // namespace

boost::shared_ptr<utils::TriangleMesh> TriangleMeshFactory::createTriangleMesh(Ogre::Entity* entity, float scale,
                                                                               int submeshIndex)
{
    boost::shared_ptr<utils::TriangleMesh> mesh(new utils::TriangleMesh());
    const Ogre::MeshPtr& source = entity->getMesh();
    const int submeshCount = source->getNumSubMeshes();
    // Negative indexes pass this check and select every submesh.
    if (submeshIndex >= submeshCount)
        throw std::runtime_error("Triangle mesh submesh index out of range! (equal to " +
                                 std::to_string(submeshIndex) + ", mesh \"" + source->getName() + "\" has " +
                                 std::to_string(submeshCount) + " submeshes)");
    // Submeshes that share the mesh's vertices read them once, at this base.
    int sharedBase = -1;
    const int first = submeshIndex >= 0 ? submeshIndex : 0;
    // With 3 submeshes, an index of -1 gives 0..2 and an index of 1 gives 1..1.
    const int last = submeshIndex >= 0 ? submeshIndex : submeshCount - 1;
    for (int i = first; i <= last; ++i)
    {
        Ogre::SubMesh& submesh = *source->getSubMesh(i);
        int base;
        if (submesh.useSharedVertices)
        {
            // Shared vertices are appended only for the first submesh that uses them; later ones
            // reuse the same base.
            if (sharedBase < 0)
                sharedBase = appendVertices(*mesh, *source->sharedVertexData, scale);
            base = sharedBase;
        }
        else
        {
            base = appendVertices(*mesh, *submesh.vertexData, scale);
        }
        appendIndices(*mesh, submesh, base);
    }
    return mesh;
}

int TriangleMeshFactory::appendVertices(utils::TriangleMesh& mesh, Ogre::VertexData& vertexData, float scale)
{
    // Three floats per vertex: 12 floats already stored give a base of 4.
    const int base = static_cast<int>(mesh.vertices.size() / 3);
    const Ogre::VertexElement* position =
        vertexData.vertexDeclaration->findElementBySemantic(Ogre::VES_POSITION);
    // With no position element or no vertices nothing is appended, but the base is still returned
    // for the submesh's indices.
    if (!position || vertexData.vertexCount == 0)
        return base;
    Ogre::HardwareVertexBufferSharedPtr buffer = vertexData.vertexBufferBinding->getBuffer(position->getSource());
    ReadLock lock(*buffer);
    unsigned char* vertex = lock.bytes();
    for (std::size_t i = 0; i < vertexData.vertexCount; ++i, vertex += buffer->getVertexSize())
    {
        float* xyz;
        // Adds the position element's offset inside the vertex to the vertex start.
        position->baseVertexPointerToElement(vertex, &xyz);
        mesh.vertices.push_back(xyz[0] * scale);
        mesh.vertices.push_back(xyz[1] * scale);
        mesh.vertices.push_back(xyz[2] * scale);
    }
    return base;
}

void TriangleMeshFactory::appendIndices(utils::TriangleMesh& mesh, Ogre::SubMesh& submesh, int base)
{
    const Ogre::IndexData& indexData = *submesh.indexData;
    // A submesh with no indices or no index buffer adds no triangles.
    if (indexData.indexCount == 0 || !indexData.indexBuffer)
        return;
    Ogre::HardwareIndexBuffer& buffer = *indexData.indexBuffer;
    ReadLock lock(buffer);
    // Read as a triangle list, from the buffer's start, whatever the submesh draws.
    if (buffer.getType() == Ogre::HardwareIndexBuffer::IT_32BIT)
        copyIndices<std::uint32_t>(lock.bytes(), indexData.indexCount, base, mesh);
    else
        copyIndices<std::uint16_t>(lock.bytes(), indexData.indexCount, base, mesh);
}

} // namespace graphics
