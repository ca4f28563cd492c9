#pragma once

#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <boost/shared_ptr.hpp>

namespace Ogre
{
class Entity;
class SceneManager;
} // namespace Ogre

namespace parser
{
class Node;
}

namespace physics
{
class BulletTriangleMeshFactory;
}

namespace core
{

// Turns a "triangle_mesh" shape entry into a collision shape over the triangles
// of a render mesh: a tree for bodies that never move, a GImpact mesh for
// moving concave bodies, or the convex hull of the vertices.
class TriangleMeshShapeBuilder
{
public:
    TriangleMeshShapeBuilder(Ogre::SceneManager* sceneManager,
                             boost::shared_ptr<physics::BulletTriangleMeshFactory> meshFactory);
    virtual ~TriangleMeshShapeBuilder() = default;

    // The owner's entity is the mesh "self"; its scale applies to any mesh.
    boost::shared_ptr<btCollisionShape> build(boost::shared_ptr<parser::Node> node, Ogre::Entity* owner, float scale);

private:
    Ogre::SceneManager* sceneManager;
    boost::shared_ptr<physics::BulletTriangleMeshFactory> meshFactory;
};

} // namespace core
