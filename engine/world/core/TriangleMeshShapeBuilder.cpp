/*
 * Builds Bullet collision shapes from the triangles of a render mesh named by a parsed shape
 * entry. build picks the mesh and submesh, extracts scaled triangles with the graphics triangle
 * factory and hands them to the Bullet mesh store. It then returns a GImpact shape, a convex hull
 * or a static tree, depending on two boolean children.
 */
#include "engine/world/core/TriangleMeshShapeBuilder.h"

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/Gimpact/btGImpactShape.h>
#include <OgreEntity.h>
#include <OgreSceneManager.h>
#include <boost/algorithm/string/predicate.hpp>

#include "engine/core/parser/Node.h"
#include "engine/world/graphics/TriangleMeshFactory.h"
#include "engine/world/physics/BulletTriangleMeshFactory.h"

namespace core
{

namespace
{
const char* const SELF = "self";
const char* const MESH_EXTENSION = ".mesh";
const char* const TEMPORARY_SUFFIX = "_TriangleMesh";
const float G_IMPACT_MARGIN = 0.05f;
const int VERTEX_STRIDE = 3 * sizeof(float);
} // namespace

TriangleMeshShapeBuilder::TriangleMeshShapeBuilder(Ogre::SceneManager* sceneManager,
                                                   boost::shared_ptr<physics::BulletTriangleMeshFactory> meshFactory)
    : sceneManager(sceneManager), meshFactory(meshFactory)
{
}

boost::shared_ptr<btCollisionShape> TriangleMeshShapeBuilder::build(boost::shared_ptr<parser::Node> node,
                                                                    Ogre::Entity* owner, float scale)
{
    std::string meshName = node->getStringChild("mesh", SELF);
    Ogre::Entity* source = owner;
    // Another mesh gets a temporary entity named after the owner plus "_TriangleMesh", destroyed
    // once its triangles are copied. "wall" becomes "wall.mesh", while "wall.mesh" stays as is.
    if (meshName != SELF)
    {
        if (!boost::algorithm::ends_with(meshName, MESH_EXTENSION))
            meshName += MESH_EXTENSION;
        source = sceneManager->createEntity(owner->getName() + TEMPORARY_SUFFIX, meshName);
    }
    // -1 is passed on to the triangle factory when the entry names no submesh.
    const int submesh = node->getIntChild("submesh", -1);
    boost::shared_ptr<utils::TriangleMesh> triangles =
        graphics::TriangleMeshFactory().createTriangleMesh(source, scale, submesh);
    if (source != owner)
        sceneManager->destroyEntity(source);

    // The store keeps the Bullet mesh, and with it the arrays, for the whole run.
    boost::shared_ptr<physics::BulletTriangleMesh> bulletMesh = meshFactory->create(triangles);
    if (node->getBoolChild("is_g_impact", false))
    {
        boost::shared_ptr<btGImpactMeshShape> shape(new btGImpactMeshShape(bulletMesh.get()));
        // The scale has already gone into the triangles through the factory, so the shape itself
        // keeps unit scaling.
        shape->setLocalScaling(btVector3(1, 1, 1));
        shape->setMargin(G_IMPACT_MARGIN);
        shape->updateBound();
        return shape;
    }
    // The hull reads the vertex array as packed float triples. With 4-byte floats, 36 floats give
    // 12 points at a 12-byte stride.
    if (node->getBoolChild("make_convex", false))
        return boost::shared_ptr<btCollisionShape>(new btConvexHullShape(
            triangles->vertices.data(), static_cast<int>(triangles->vertices.size() / 3), VERTEX_STRIDE));
    return boost::shared_ptr<btCollisionShape>(new btBvhTriangleMeshShape(bulletMesh.get(), true, true));
}

} // namespace core
