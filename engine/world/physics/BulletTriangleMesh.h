#pragma once

#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>
#include <boost/shared_ptr.hpp>

#include "engine/core/utils/TriangleMesh.h"

namespace physics
{

// Bullet's view of one triangle mesh. It points into the mesh's arrays and
// keeps them alive, so nothing is copied.
class BulletTriangleMesh : public btTriangleIndexVertexArray
{
public:
    explicit BulletTriangleMesh(boost::shared_ptr<utils::TriangleMesh> mesh);

    boost::shared_ptr<utils::TriangleMesh> getTriangleMesh() const { return mesh; }

private:
    boost::shared_ptr<utils::TriangleMesh> mesh;
};

} // namespace physics
