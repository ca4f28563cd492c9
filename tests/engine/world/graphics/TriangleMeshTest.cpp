/*
 * Checks how meshes in a headless renderer are copied into triangle lists and turned into
 * collision shapes. One renderer and three test meshes are made once for the whole suite. Each
 * test gets its own owner entity named crate. The copy helper creates a temporary entity around a
 * single TriangleMeshFactory call and then destroys it. The build helper parses one script entry,
 * hands it with the owner to TriangleMeshShapeBuilder, and keeps the triangles of the newest mesh
 * in the Bullet mesh store, so a test can check what the shape was built from.
 */
#include <memory>
#include <stdexcept>
#include <vector>

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/Gimpact/btGImpactShape.h>
#include <OgreEntity.h>
#include <OgreSceneManager.h>
#include <gtest/gtest.h>

#include "engine/core/parser/Node.h"
#include "engine/core/parser/ScriptText.h"
#include "engine/world/core/TriangleMeshShapeBuilder.h"
#include "engine/world/graphics/MeshesInCode.h"
#include "engine/world/graphics/TriangleMeshFactory.h"
#include "engine/world/physics/BulletTriangleMeshFactory.h"

namespace
{

// Three submeshes: a triangle, a quad and a triangle.
const Part first{{0, 0, 0, 1, 0, 0, 0, 0, 1}, {0, 1, 2}};
// Four vertices, and the second index triple reuses vertices 2 and 1, so the quad is two triangles
// that share an edge.
const Part second{{0, 1, 0, 1, 1, 0, 0, 1, 1, 1, 1, 1}, {0, 1, 2, 2, 1, 3}};
// Its winding differs from first's, so the expected indices show whether triangles are copied in
// their stored order.
const Part third{{0, 2, 0, 1, 2, 0, 0, 2, 1}, {0, 2, 1}};

class TriangleMeshes : public testing::Test
{
protected:
    // Runs once before any fixture is built, so parts.mesh exists before the constructor creates
    // the owner from it.
    static void SetUpTestSuite()
    {
        ogre.reset(new HeadlessOgre());
        makeMesh("parts.mesh", {first, second, third});
        Part wide = second;
        // Same triangles with the wide index flag set; the wide test expects exactly the same
        // output as the narrow parts.mesh.
        wide.wideIndices = true;
        makeMesh("wide.mesh", {first, wide, third});
        // These parts carry no positions and set the last flag; the positions of second are passed
        // to makeMesh separately, and the shared test expects them read only once for both parts.
        Part shared1{{}, {0, 1, 2}, false, true};
        Part shared2{{}, {2, 1, 3}, false, true};
        makeMesh("shared.mesh", {shared1, first, shared2}, second.positions);
    }

    // Runs after the last test, when each fixture has already destroyed its own entities.
    static void TearDownTestSuite() { ogre.reset(); }

    // The owner is created for each test and destroyed in the destructor, so the fixed name crate
    // is free again for the next test.
    TriangleMeshes() : owner(ogre->sceneManager->createEntity("crate", "parts.mesh")) {}
    ~TriangleMeshes() override { ogre->sceneManager->destroyEntity(owner); }

    // A submesh of -1 asks for all submeshes in order; the returned triangles are still read after
    // the entity is destroyed, so they hold their own data.
    boost::shared_ptr<utils::TriangleMesh> copy(const std::string& mesh, float scale, int submesh)
    {
        Ogre::Entity* entity = ogre->sceneManager->createEntity(mesh);
        boost::shared_ptr<utils::TriangleMesh> triangles =
            graphics::TriangleMeshFactory().createTriangleMesh(entity, scale, submesh);
        ogre->sceneManager->destroyEntity(entity);
        return triangles;
    }

    // Builds a shape entry for the owner and hands back the shape with its triangles.
    boost::shared_ptr<btCollisionShape> build(const std::string& script, float scale = 1)
    {
        core::TriangleMeshShapeBuilder builder(ogre->sceneManager, meshFactory);
        // Only the first child of the parsed tree is used, so each script holds exactly one entry.
        boost::shared_ptr<btCollisionShape> shape = builder.build(scriptTree(script)->children.front(), owner, scale);
        // Taken from the newest entry in the store, so two builds in one test each see their own
        // triangles.
        triangles = meshFactory->getMeshes().back()->getTriangleMesh();
        return shape;
    }

    // Shared by every test in the suite; it needs the definition outside the class below.
    static std::unique_ptr<HeadlessOgre> ogre;
    Ogre::Entity* owner;
    // A fresh store per test, so the mesh counts checked in the tests start at zero.
    boost::shared_ptr<physics::BulletTriangleMeshFactory> meshFactory{new physics::BulletTriangleMeshFactory()};
    boost::shared_ptr<utils::TriangleMesh> triangles;
};

std::unique_ptr<HeadlessOgre> TriangleMeshes::ogre;

// Takes the vector by value and scales that copy, leaving the shared parts untouched.
std::vector<float> scaled(std::vector<float> positions, float scale)
{
    for (float& value : positions)
        value *= scale;
    return positions;
}

TEST_F(TriangleMeshes, OneSubmeshKeepsItsOwnIndices)
{
    // Submesh 1 is second: its vertices are doubled and its indices unchanged, since no vertices
    // come before it.
    boost::shared_ptr<utils::TriangleMesh> mesh = copy("parts.mesh", 2, 1);
    EXPECT_EQ(mesh->vertices, scaled(second.positions, 2));
    EXPECT_EQ(mesh->indices, (std::vector<std::int32_t>{0, 1, 2, 2, 1, 3}));
}

TEST_F(TriangleMeshes, AllSubmeshesFollowOneAnotherWithOffsetIndices)
{
    // With -1, each submesh's indices are shifted by the vertices before it: second by 3, third by
    // 3 + 4 = 7, so third's 0, 2, 1 becomes 7, 9, 8.
    boost::shared_ptr<utils::TriangleMesh> mesh = copy("parts.mesh", 1, -1);
    std::vector<float> positions = first.positions;
    positions.insert(positions.end(), second.positions.begin(), second.positions.end());
    positions.insert(positions.end(), third.positions.begin(), third.positions.end());
    EXPECT_EQ(mesh->vertices, positions);
    EXPECT_EQ(mesh->indices, (std::vector<std::int32_t>{0, 1, 2, 3, 4, 5, 5, 4, 6, 7, 9, 8}));
}

TEST_F(TriangleMeshes, WideAndNarrowIndicesGiveTheSameTriangles)
{
    boost::shared_ptr<utils::TriangleMesh> narrow = copy("parts.mesh", 1, -1);
    boost::shared_ptr<utils::TriangleMesh> wide = copy("wide.mesh", 1, -1);
    EXPECT_EQ(wide->vertices, narrow->vertices);
    EXPECT_EQ(wide->indices, narrow->indices);
}

TEST_F(TriangleMeshes, SharedVerticesAreReadOnce)
{
    // The shared positions come first and only once, and both shared parts index them unshifted.
    // First's own three vertices follow the four shared ones, so its 0, 1, 2 becomes 4, 5, 6.
    boost::shared_ptr<utils::TriangleMesh> mesh = copy("shared.mesh", 1, -1);
    std::vector<float> positions = second.positions;
    positions.insert(positions.end(), first.positions.begin(), first.positions.end());
    EXPECT_EQ(mesh->vertices, positions);
    EXPECT_EQ(mesh->indices, (std::vector<std::int32_t>{0, 1, 2, 4, 5, 6, 2, 1, 3}));

    // Asking for the last part alone still brings the whole shared vertex list, with its indices
    // unchanged.
    boost::shared_ptr<utils::TriangleMesh> last = copy("shared.mesh", 1, 2);
    EXPECT_EQ(last->vertices, second.positions);
    EXPECT_EQ(last->indices, (std::vector<std::int32_t>{2, 1, 3}));
}

TEST_F(TriangleMeshes, ASubmeshPastTheLastIsRefused)
{
    // Three submeshes make 0 to 2 the valid numbers, so 3 throws.
    EXPECT_THROW(copy("parts.mesh", 1, 3), std::runtime_error);
}

TEST_F(TriangleMeshes, AnEntryWithoutFieldsIsAStaticTreeOfTheOwnersWholeMeshScaled)
{
    // With no fields, all three submeshes go in: 3 + 6 + 3 = 12 indices, with vertices at the
    // given scale of 0.5.
    boost::shared_ptr<btCollisionShape> shape = build("shape triangle_mesh{ }", 0.5f);
    ASSERT_TRUE(dynamic_cast<btBvhTriangleMeshShape*>(shape.get()));
    EXPECT_TRUE(static_cast<btBvhTriangleMeshShape&>(*shape).usesQuantizedAabbCompression());
    EXPECT_TRUE(static_cast<btBvhTriangleMeshShape&>(*shape).getOptimizedBvh());
    EXPECT_EQ(triangles->indices.size(), 12u);
    EXPECT_EQ(triangles->vertices, copy("parts.mesh", 0.5f, -1)->vertices);
}

TEST_F(TriangleMeshes, AForeignMeshIsFoundWithOrWithoutItsExtension)
{
    makeMesh("lid.mesh", {third});
    build("shape triangle_mesh { mesh lid }");
    EXPECT_EQ(triangles->vertices, third.positions);
    build("shape triangle_mesh { mesh lid.mesh submesh 0 }");
    EXPECT_EQ(triangles->vertices, third.positions);
    // The temporary entity is gone, so the name is free for the next build.
    EXPECT_FALSE(ogre->sceneManager->hasEntity("crate_TriangleMesh"));
}

TEST_F(TriangleMeshes, GImpactWinsOverConvex)
{
    // Both flags are set, and the result is still a GImpact shape, with margin 0.05 and unit
    // scaling.
    boost::shared_ptr<btCollisionShape> shape = build("shape triangle_mesh { is_g_impact true make_convex true }");
    btGImpactMeshShape* gImpact = dynamic_cast<btGImpactMeshShape*>(shape.get());
    ASSERT_TRUE(gImpact);
    EXPECT_FLOAT_EQ(gImpact->getMargin(), 0.05f);
    EXPECT_EQ(gImpact->getLocalScaling(), btVector3(1, 1, 1));
    btVector3 low, high;
    // The highest vertex of parts.mesh lies at y = 2, so the box top lies near 2; the window of
    // 1.9 to 2.1 leaves room for the margin and shows the whole mesh was used.
    gImpact->getAabb(btTransform::getIdentity(), low, high);
    EXPECT_LT(high.y(), 2.1f);
    EXPECT_GT(high.y(), 1.9f);
}

TEST_F(TriangleMeshes, ConvexIsTheHullOfTheVertices)
{
    // Submesh 1 is the quad, with four distinct vertices, so the hull keeps four points; its
    // triangles still go into the store as one entry.
    boost::shared_ptr<btCollisionShape> shape = build("shape triangle_mesh { make_convex true submesh 1 }");
    btConvexHullShape* hull = dynamic_cast<btConvexHullShape*>(shape.get());
    ASSERT_TRUE(hull);
    EXPECT_EQ(hull->getNumPoints(), 4);
    EXPECT_EQ(meshFactory->getMeshes().size(), 1u);
}

TEST_F(TriangleMeshes, TheMeshStoreOutlivesTheShapes)
{
    // The shapes are released at once, and the store still keeps both meshes in build order.
    build("shape triangle_mesh { submesh 0 }").reset();
    build("shape triangle_mesh { submesh 2 }").reset();
    EXPECT_EQ(meshFactory->getMeshes().size(), 2u);
    EXPECT_EQ(meshFactory->getMeshes().front()->getTriangleMesh()->vertices, first.positions);
}

} // namespace
