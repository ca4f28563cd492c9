/*
 * Each call builds a new Bullet mesh with no reuse and adds it to the kept list.
 */
#include "engine/world/physics/BulletTriangleMeshFactory.h"

namespace physics
{

boost::shared_ptr<BulletTriangleMesh> BulletTriangleMeshFactory::create(
    boost::shared_ptr<utils::TriangleMesh> mesh)
{
    boost::shared_ptr<BulletTriangleMesh> bulletMesh(new BulletTriangleMesh(mesh));
    meshes.add(bulletMesh);
    return bulletMesh;
}

} // namespace physics
