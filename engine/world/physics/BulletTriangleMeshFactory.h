#pragma once

#include <boost/shared_ptr.hpp>

#include "engine/core/utils/PointerList.h"
#include "engine/core/utils/TriangleMesh.h"
#include "engine/world/physics/BulletTriangleMesh.h"

namespace physics
{

// Makes the Bullet meshes behind mesh shapes and keeps every one of them for
// as long as the physics system lives: shapes built on a mesh never own it.
class BulletTriangleMeshFactory
{
public:
    virtual ~BulletTriangleMeshFactory() = default;

    boost::shared_ptr<BulletTriangleMesh> create(boost::shared_ptr<utils::TriangleMesh> mesh);

    const utils::PointerList<BulletTriangleMesh>& getMeshes() const { return meshes; }

private:
    utils::PointerList<BulletTriangleMesh> meshes;
};

} // namespace physics
