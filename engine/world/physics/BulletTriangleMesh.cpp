/*
 * Exposes a triangle mesh's flat arrays to Bullet as an indexed mesh.
 */
#include "engine/world/physics/BulletTriangleMesh.h"

namespace physics
{

namespace
{
// There are three 32-bit indices per triangle and three floats per vertex. The counts divide the
// flat array sizes by 3, so 12 indices make 4 triangles.
const int triangleStride = 3 * sizeof(std::int32_t);
const int vertexStride = 3 * sizeof(float);
} // namespace

BulletTriangleMesh::BulletTriangleMesh(boost::shared_ptr<utils::TriangleMesh> mesh)
    : btTriangleIndexVertexArray(static_cast<int>(mesh->indices.size() / 3), mesh->indices.data(),
                                 triangleStride, static_cast<int>(mesh->vertices.size() / 3),
                                 mesh->vertices.data(), vertexStride),
      mesh(mesh)
{
}

} // namespace physics
