/*
 * Builds the position-only meshes of light volumes into Ogre render operations. Each builder
 * releases the operation's old data, fills plain float and 16-bit index arrays, and scales the
 * mesh with enclose so its faces stay outside the ideal sphere or cone. It then uploads both
 * arrays into static hardware buffers through writePositions and writeIndices, whose allocations
 * release frees. The returned Extent carries the scaled corner distance and the angle the mesh
 * covers.
 */
#include "engine/media/deferred_shading/LightMeshes.h"

#include <algorithm>
#include <cmath>
#include <limits>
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

// Expects three floats per vertex. The declaration holds one FLOAT3 position in source 0, so the
// buffer takes 12 bytes per vertex, and the new VertexData belongs to the operation until release.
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

// Indices are 16 bits wide, so every mesh built here must keep its vertex count at most 65536.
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

Ogre::Vector3 position(const std::vector<float>& positions, int index)
{
    return Ogre::Vector3(positions[3 * index], positions[3 * index + 1], positions[3 * index + 2]);
}

// The distance from the origin to the nearest plane of the triangles from
// firstIndex on. The slivers at a sphere's poles have no plane of their own.
float nearestPlane(const std::vector<float>& positions, const std::vector<Ogre::uint16>& indices, size_t firstIndex)
{
    float nearest = std::numeric_limits<float>::max();
    for (size_t index = firstIndex; index + 2 < indices.size(); index += 3)
    {
        const Ogre::Vector3 a = position(positions, indices[index]);
        const Ogre::Vector3 normal =
            (position(positions, indices[index + 1]) - a).crossProduct(position(positions, indices[index + 2]) - a);
        // The cross product grows with the square of the triangle's size, so its squared length is
        // compared with a threshold scaled by the fourth power of a corner's distance. Triangles
        // whose corners coincide fall below it and are skipped.
        if (normal.squaredLength() > 1e-12f * a.squaredLength() * a.squaredLength())
            nearest = std::min(nearest, std::abs(normal.normalisedCopy().dotProduct(a)));
    }
    return nearest;
}

// Pushes the mesh out from the origin until its faces' planes lie at reach or
// beyond, and says how far its corners then stand.
float enclose(std::vector<float>& positions, const std::vector<Ogre::uint16>& indices, size_t firstIndex,
              float reach)
{
    // Example: an octahedron with corners at r has its faces at r/√3, so scale is √3 and the
    // returned corner distance is about 1.73r. The result is the corners' distance only because
    // both callers start every corner, other than the cone's apex, at distance reach.
    const float scale = reach / nearestPlane(positions, indices, firstIndex);
    for (float& coordinate : positions)
        coordinate *= scale;
    return reach * scale;
}

} // namespace

// Deletes the data that writePositions and writeIndices allocated, then nulls the pointers so the
// operation no longer refers to the freed data.
void release(Ogre::RenderOperation& operation)
{
    OGRE_DELETE operation.vertexData;
    OGRE_DELETE operation.indexData;
    operation.vertexData = nullptr;
    operation.indexData = nullptr;
}

Extent buildSphere(Ogre::RenderOperation& operation, float radius, int rings, int segments)
{
    release(operation);
    std::vector<float> positions;
    std::vector<Ogre::uint16> indices;
    const float ringAngle = Ogre::Math::PI / rings;
    const float segmentAngle = 2 * Ogre::Math::PI / segments;
    int vertex = 0;
    // There are rings + 1 rows of segments + 1 vertices each, and the last vertex of a row repeats
    // the first at angle 2π. Row 0 is the +y pole and row rings is the -y pole.
    for (int ring = 0; ring <= rings; ++ring)
    {
        const float ringRadius = radius * std::sin(ring * ringAngle);
        const float y = radius * std::cos(ring * ringAngle);
        for (int segment = 0; segment <= segments; ++segment, ++vertex)
        {
            const float around = segment * segmentAngle;
            push(positions, ringRadius * std::sin(around), y, ringRadius * std::cos(around));
            // The last row only closes the triangles of the row above it, so it adds no triangles
            // of its own.
            if (ring == rings)
                continue;
            // below is the same segment one row further down, because rows hold segments + 1
            // vertices. Each step adds two triangles, or six indices. With rings 2 and segments 4
            // this gives 15 vertices and 60 indices, and the grid is an octahedron.
            const int below = vertex + segments + 1;
            for (int index : {below, vertex, below - 1, below, vertex + 1, vertex})
                indices.push_back(static_cast<Ogre::uint16>(index));
        }
    }
    // The extent is taken before the upload, and halfAngle π marks a volume that covers every
    // direction.
    const Extent extent{enclose(positions, indices, 0, radius), Ogre::Math::PI};
    writePositions(operation, positions);
    writeIndices(operation, indices);
    return extent;
}

Extent buildCone(Ogre::RenderOperation& operation, float height, float halfAngle, int segments, int rings)
{
    release(operation);
    // The sides' polygon holds the cone's circle when its rim stands on a
    // wider cone.
    const float rimAngle = std::atan(std::tan(halfAngle) / std::cos(Ogre::Math::PI / segments));
    std::vector<float> positions;
    std::vector<Ogre::uint16> indices;
    push(positions, 0, 0, 0);
    // Ring 0 is the widest, at rimAngle from the axis, and each later ring steps toward +y by
    // rimAngle / rings. The pole at (0, height, 0) closes the cap, so every vertex except the apex
    // lies at distance height.
    for (int ring = 0; ring < rings; ++ring)
    {
        const float polar = rimAngle * float(rings - ring) / float(rings);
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
    // The first segments triangles fan from the apex to ring 0, and enclose skips exactly these 3
    // × segments indices.
    for (int j = 0; j < segments; ++j)
        triangle(0, 1 + j, 1 + (j + 1) % segments);
    // These are quads between neighbouring rings, two triangles each. The % segments wraps the
    // last segment back to the first, because cone rings repeat no vertex.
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
    // pole is the last vertex pushed: one apex plus segments × rings ring vertices come before it.
    const int pole = segments * rings + 1;
    const int lastRing = segments * (rings - 1) + 1;
    for (int j = 0; j < segments; ++j)
        triangle(pole, lastRing + (j + 1) % segments, lastRing + j);

    // The side fan's planes pass through the apex: only the cap is pushed out.
    const Extent extent{enclose(positions, indices, 3 * segments, height), rimAngle};
    writePositions(operation, positions);
    writeIndices(operation, indices);
    return extent;
}

void buildScreenQuad(Ogre::RenderOperation& operation)
{
    release(operation);
    // The corners lie at x, y = ±1 in strip order, so triangles 0-1-2 and 1-2-3 cover the square.
    writePositions(operation, {-1, 1, -1, -1, -1, -1, 1, 1, -1, 1, -1, -1});
    operation.operationType = Ogre::RenderOperation::OT_TRIANGLE_STRIP;
    operation.useIndexes = false;
}

Ogre::AxisAlignedBox coneBounds(float height, float halfAngle)
{
    // The rim's circle has radius height · sin(halfAngle). Example: height 10 and 45° give ±7.07
    // in x and z, and 0 to 10 in y.
    const float reach = height * std::sin(halfAngle);
    return Ogre::AxisAlignedBox(-reach, 0, -reach, reach, height, reach);
}

} // namespace light_meshes
} // namespace deferred_shading
