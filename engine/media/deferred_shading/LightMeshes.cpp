#include "engine/media/deferred_shading/LightMeshes.h"

#include <cmath>
#include <vector>

#include <OgreAxisAlignedBox.h>
#include <OgreHardwareBufferManager.h>
#include <OgreRenderOperation.h>
#include <OgreVertexIndexData.h>

namespace deferred_shading
{
namespace light_meshes
{

namespace
{

void writePositions(Ogre::RenderOperation& operation, const std::vector<float>& positions)
{
    Ogre::VertexData* vertexData = OGRE_NEW Ogre::VertexData();
    vertexData->vertexStart = 0;
    vertexData->vertexCount = positions.size() / 3;
    vertexData->vertexDeclaration->addElement(0, 0, Ogre::VET_FLOAT3, Ogre::VES_POSITION);
    Ogre::HardwareVertexBufferSharedPtr buffer = Ogre::HardwareBufferManager::getSingleton().createVertexBuffer(
        3 * sizeof(float), vertexData->vertexCount, Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY);
    buffer->writeData(0, buffer->getSizeInBytes(), positions.data(), true);
    vertexData->vertexBufferBinding->setBinding(0, buffer);
    operation.vertexData = vertexData;
}

void writeIndices(Ogre::RenderOperation& operation, const std::vector<Ogre::uint16>& indices)
{
    Ogre::IndexData* indexData = OGRE_NEW Ogre::IndexData();
    indexData->indexStart = 0;
    indexData->indexCount = indices.size();
    indexData->indexBuffer = Ogre::HardwareBufferManager::getSingleton().createIndexBuffer(
        Ogre::HardwareIndexBuffer::IT_16BIT, indices.size(), Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY);
    indexData->indexBuffer->writeData(0, indexData->indexBuffer->getSizeInBytes(), indices.data(), true);
    operation.indexData = indexData;
    operation.useIndexes = true;
    operation.operationType = Ogre::RenderOperation::OT_TRIANGLE_LIST;
}

void push(std::vector<float>& positions, float x, float y, float z)
{
    positions.push_back(x);
    positions.push_back(y);
    positions.push_back(z);
}

} // namespace

void release(Ogre::RenderOperation& operation)
{
    OGRE_DELETE operation.vertexData;
    OGRE_DELETE operation.indexData;
    operation.vertexData = nullptr;
    operation.indexData = nullptr;
}

void buildSphere(Ogre::RenderOperation& operation, float radius, int rings, int segments)
{
    release(operation);
    std::vector<float> positions;
    std::vector<Ogre::uint16> indices;
    const float ringAngle = Ogre::Math::PI / rings;
    const float segmentAngle = 2 * Ogre::Math::PI / segments;
    int vertex = 0;
    for (int ring = 0; ring <= rings; ++ring)
    {
        const float ringRadius = radius * std::sin(ring * ringAngle);
        const float y = radius * std::cos(ring * ringAngle);
        for (int segment = 0; segment <= segments; ++segment, ++vertex)
        {
            const float around = segment * segmentAngle;
            push(positions, ringRadius * std::sin(around), y, ringRadius * std::cos(around));
            if (ring == rings)
                continue;
            const int below = vertex + segments + 1;
            for (int index : {below, vertex, below - 1, below, vertex + 1, vertex})
                indices.push_back(static_cast<Ogre::uint16>(index));
        }
    }
    writePositions(operation, positions);
    writeIndices(operation, indices);
}

void buildCone(Ogre::RenderOperation& operation, float height, float halfAngle, int segments, int rings)
{
    release(operation);
    std::vector<float> positions;
    std::vector<Ogre::uint16> indices;
    push(positions, 0, 0, 0);
    for (int ring = 0; ring < rings; ++ring)
    {
        const float polar = halfAngle * float(rings - ring) / float(rings);
        for (int segment = 0; segment < segments; ++segment)
        {
            const float around = 2 * Ogre::Math::PI * segment / segments;
            push(positions, height * std::sin(polar) * std::cos(around), height * std::cos(polar),
                 height * std::sin(polar) * std::sin(around));
        }
    }
    push(positions, 0, height, 0);

    auto triangle = [&indices](int a, int b, int c) {
        for (int index : {a, b, c})
            indices.push_back(static_cast<Ogre::uint16>(index));
    };
    for (int j = 0; j < segments; ++j)
        triangle(0, 1 + j, 1 + (j + 1) % segments);
    for (int ring = 0; ring + 1 < rings; ++ring)
    {
        const int outer = segments * ring + 1;
        const int inner = segments * (ring + 1) + 1;
        for (int j = 0; j < segments; ++j)
        {
            const int next = (j + 1) % segments;
            triangle(inner + j, outer + next, outer + j);
            triangle(inner + next, outer + next, inner + j);
        }
    }
    const int pole = segments * rings + 1;
    const int lastRing = segments * (rings - 1) + 1;
    for (int j = 0; j < segments; ++j)
        triangle(pole, lastRing + (j + 1) % segments, lastRing + j);

    writePositions(operation, positions);
    writeIndices(operation, indices);
}

void buildScreenQuad(Ogre::RenderOperation& operation)
{
    release(operation);
    writePositions(operation, {-1, 1, -1, -1, -1, -1, 1, 1, -1, 1, -1, -1});
    operation.operationType = Ogre::RenderOperation::OT_TRIANGLE_STRIP;
    operation.useIndexes = false;
}

Ogre::AxisAlignedBox coneBounds(float height, float halfAngle)
{
    const float reach = height * std::sin(halfAngle);
    return Ogre::AxisAlignedBox(-reach, 0, -reach, reach, height, reach);
}

} // namespace light_meshes
} // namespace deferred_shading
