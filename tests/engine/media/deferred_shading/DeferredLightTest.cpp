/*
 * Tests the deferred renderer's light volumes. Each DeferredLight turns a scene light into a
 * sphere, a cone or a full-screen quad, with a material picked by a permutation of light bits. The
 * fixture creates lights on their own scene nodes, keeps the volumes alive until teardown, and
 * reads their meshes back from the hardware buffers so that containment can be checked. Other
 * tests cover the compile arguments derived from the bits, when the camera counts as inside a
 * volume, how volumes follow changes to their light, and whether every material variant the
 * volumes ask for compiles.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <Ogre.h>

#include "DeferredFixture.h"
#include "engine/media/deferred_shading/DeferredLight.h"
#include "engine/media/deferred_shading/LightMaterialGenerator.h"
#include "engine/media/deferred_shading/LightMaterialGeneratorImpl.h"

namespace
{

using deferred_shading::DeferredLight;
using deferred_shading::LightMaterialGeneratorImpl;

class DeferredLightTest : public fixtures::RendererFixture
{
protected:
    void SetUp() override
    {
        RendererFixture::SetUp();
        generator.reset(new deferred_shading::LightMaterialGenerator());
    }

    void TearDown() override
    {
        // The volumes are destroyed before the generator they share, and before the renderer that
        // holds their lights is torn down.
        volumes.clear();
        generator.reset();
        RendererFixture::TearDown();
    }

    Ogre::Light* light(Ogre::Light::LightTypes type, const Ogre::Vector3& position = Ogre::Vector3::ZERO)
    {
        Ogre::Light* light = scene->createLight();
        light->setType(type);
        scene->getRootSceneNode()->createChildSceneNode(position)->attachObject(light);
        return light;
    }

    DeferredLight& volume(Ogre::Light* light)
    {
        // The volumes are held through shared pointers, so the returned reference stays valid as
        // the vector grows.
        volumes.emplace_back(new DeferredLight(generator, light));
        return *volumes.back();
    }

    static size_t vertices(DeferredLight& volume)
    {
        Ogre::RenderOperation operation;
        volume.getRenderOperation(operation);
        return operation.vertexData->vertexCount;
    }

    static size_t indices(DeferredLight& volume)
    {
        Ogre::RenderOperation operation;
        volume.getRenderOperation(operation);
        // The directional quad has no index data, hence the zero.
        return operation.indexData ? operation.indexData->indexCount : 0;
    }

    struct Mesh
    {
        std::vector<Ogre::Vector3> positions;
        std::vector<Ogre::uint16> indices;
    };

    static Mesh mesh(DeferredLight& volume)
    {
        Ogre::RenderOperation operation;
        volume.getRenderOperation(operation);
        Mesh mesh;
        mesh.positions.resize(operation.vertexData->vertexCount);
        // Reads buffer 0 as tightly packed Vector3 positions and the index buffer as 16-bit
        // indices.
        operation.vertexData->vertexBufferBinding->getBuffer(0)->readData(
            0, mesh.positions.size() * sizeof(Ogre::Vector3), mesh.positions.data());
        mesh.indices.resize(operation.indexData->indexCount);
        operation.indexData->indexBuffer->readData(0, mesh.indices.size() * sizeof(Ogre::uint16),
                                                   mesh.indices.data());
        return mesh;
    }

    // Whether a point lies on the inner side of every face of a convex mesh,
    // whose triangles are wound counter-clockwise from outside.
    static bool holds(const Mesh& mesh, const Ogre::Vector3& point)
    {
        for (size_t index = 0; index + 2 < mesh.indices.size(); index += 3)
        {
            const Ogre::Vector3& a = mesh.positions[mesh.indices[index]];
            const Ogre::Vector3 outward = (mesh.positions[mesh.indices[index + 1]] - a)
                                              .crossProduct(mesh.positions[mesh.indices[index + 2]] - a);
            // Degenerate triangles give no direction and are skipped. The 1e-4 margin counts
            // points lying on a face as inside.
            if (outward.squaredLength() > 1e-8f && outward.normalisedCopy().dotProduct(point - a) > 1e-4f)
                return false;
        }
        return true;
    }

    void placeCamera(const Ogre::Vector3& position)
    {
        // Attaches the camera to a node on first use, so that it can be moved.
        if (!camera->getParentSceneNode())
            scene->getRootSceneNode()->createChildSceneNode()->attachObject(camera);
        camera->getParentSceneNode()->setPosition(position);
    }

    boost::shared_ptr<deferred_shading::LightMaterialGenerator> generator;
    std::vector<boost::shared_ptr<DeferredLight>> volumes;
};

} // namespace

TEST(LightCompileArgumentsTest, DefinesFollowTheLightBits)
{
    // The cases show the bits: 1 point, 2 spot, 4 directional, 8 attenuated, 16 specular, 32
    // shadow caster. So 25 is 1 | 8 | 16, and 63 sets all three type bits yet still yields a point
    // light.
    const std::vector<std::pair<int, std::string>> cases = {
        {25, "LIGHT_TYPE=LIGHT_POINT,IS_SPECULAR,IS_ATTENUATED"},
        {17, "LIGHT_TYPE=LIGHT_POINT,IS_SPECULAR"},
        {2 | 8, "LIGHT_TYPE=LIGHT_SPOT,IS_ATTENUATED"},
        {2 | 16 | 32, "LIGHT_TYPE=LIGHT_SPOT,IS_SPECULAR,IS_SHADOW_CASTER"},
        {52, "LIGHT_TYPE=LIGHT_DIRECTIONAL,IS_SPECULAR,IS_SHADOW_CASTER"},
        {63, "LIGHT_TYPE=LIGHT_POINT,IS_SPECULAR,IS_ATTENUATED,IS_SHADOW_CASTER"},
    };
    for (const auto& entry : cases)
        EXPECT_EQ(LightMaterialGeneratorImpl::buildCompileArguments(entry.first), entry.second) << entry.first;
}

TEST_F(DeferredLightTest, APointLightGetsASphereAndItsOwnMaterial)
{
    Ogre::Light* point = light(Ogre::Light::LT_POINT);
    // The nonzero quadratic term makes the light attenuated, giving 1 | 8 | 16 = 25.
    point->setAttenuation(10, 1, 0, 0.01f);
    DeferredLight& sphere = volume(point);
    EXPECT_EQ(sphere.getPermutation().getValue(), 25);
    EXPECT_EQ(vertices(sphere), 121u);
    EXPECT_EQ(indices(sphere), 660u);

    const Ogre::MaterialPtr material = sphere.getMaterial();
    // The material is named after the permutation, and its fragment program adds a suffix to that
    // name.
    EXPECT_EQ(material->getName(), "25");
    Ogre::Pass* pass = material->getTechnique(0)->getPass(0);
    EXPECT_EQ(pass->getVertexProgramName(), "LightVP");
    EXPECT_EQ(pass->getFragmentProgramName(), "25_fp");
    EXPECT_EQ(pass->getFragmentProgram()->getParameter("preprocessor_defines"),
              "LIGHT_TYPE=LIGHT_POINT,IS_SPECULAR,IS_ATTENUATED");
    EXPECT_EQ(pass->getTextureUnitState(0)->getReferencedCompositorName(), "GBufferAssembler");

    // With only the constant term left, updateFromLight drops the attenuated bit, so 25 becomes
    // 17.
    point->setAttenuation(10, 1, 0, 0);
    sphere.updateFromLight();
    EXPECT_EQ(sphere.getPermutation().getValue(), 17);
}

// The sphere and the cone hold every point the light reaches, on their faces
// as well as at their corners, and their radius holds every corner.
TEST_F(DeferredLightTest, AVolumeHoldsAllItsLightReaches)
{
    const float range = 10;
    // An outer angle of 0 means a point light. The other angles make spotlights with that full
    // cone angle, pointing up the y axis like the sample rays below.
    for (float outerDegrees : {0.0f, 28.0f, 62.0f, 120.0f})
    {
        const bool spot = outerDegrees > 0;
        Ogre::Light* reaching = light(spot ? Ogre::Light::LT_SPOTLIGHT : Ogre::Light::LT_POINT);
        reaching->setDirection(Ogre::Vector3::UNIT_Y);
        reaching->setSpotlightRange(Ogre::Degree(outerDegrees / 2), Ogre::Degree(outerDegrees));
        reaching->setAttenuation(range, 1, 0, 0);
        DeferredLight& lightVolume = volume(reaching);
        const Mesh shape = mesh(lightVolume);
        for (const Ogre::Vector3& corner : shape.positions)
            EXPECT_LE(corner.length(), lightVolume.getBoundingRadius() * 1.0001f) << outerDegrees;

        // The edge of the light's reach, in steps finer than the mesh's: its
        // sphere, or its cone's side and its cap about the apex.
        const float reach = spot ? Ogre::Degree(outerDegrees / 2).valueRadians() : Ogre::Math::PI;
        int outside = 0;
        for (int polar = 0; polar <= 90; ++polar)
        {
            for (int around = 0; around < 180; ++around)
            {
                // polar moves from the axis to the edge of the reach in 90 steps, and around
                // circles the axis in steps of 2 degrees. For a point light, a reach of pi covers
                // the whole sphere.
                const float angle = reach * polar / 90;
                const Ogre::Vector3 ray(std::sin(angle) * std::cos(around * Ogre::Math::PI / 90), std::cos(angle),
                                        std::sin(angle) * std::sin(around * Ogre::Math::PI / 90));
                outside += !holds(shape, ray * range);
                // Along the cone's side, points closer to the apex are checked as well.
                if (spot && polar == 90)
                    for (float along : {0.25f, 0.5f, 0.75f})
                        outside += !holds(shape, ray * range * along);
            }
        }
        EXPECT_EQ(outside, 0) << outerDegrees;
    }
}

TEST_F(DeferredLightTest, TheCameraIsInsideAPointLightUpToItsVolumesRadiusScaledByTheNearPlane)
{
    Ogre::Light* point = light(Ogre::Light::LT_POINT);
    point->setAttenuation(10, 1, 0, 0.01f);
    DeferredLight& sphere = volume(point);
    camera->setNearClipDistance(0.1f);
    const float radius = sphere.getBoundingRadius();
    // With a near plane of 0.1, the test puts the boundary between 1.09 and 1.11 times the
    // bounding radius.
    for (const auto& entry : {std::make_pair(1.09f * radius, true), std::make_pair(1.11f * radius, false)})
    {
        placeCamera(Ogre::Vector3(entry.first, 0, 0));
        EXPECT_EQ(sphere.isCameraInside(camera), entry.second) << entry.first;
    }
}

TEST_F(DeferredLightTest, ASpotlightsConeHasOneRingPerFifteenDegreesOfItsHalfAngle)
{
    struct Case
    {
        float outerDegrees;
        size_t vertices;
        size_t indices;
    };
    // Half angles of 31, 14 and 16 degrees give 3, 1 and 2 rings. The counts fit 20 vertices per
    // ring plus two, and 120 indices per ring.
    for (const Case& entry : {Case{62, 62, 360}, Case{28, 22, 120}, Case{32, 42, 240}})
    {
        Ogre::Light* spot = light(Ogre::Light::LT_SPOTLIGHT);
        spot->setSpotlightRange(Ogre::Degree(entry.outerDegrees / 2), Ogre::Degree(entry.outerDegrees));
        spot->setAttenuation(5, 1, 0, 0);
        DeferredLight& cone = volume(spot);
        // The attenuation has no linear or quadratic term, so only the spot and specular bits are
        // set.
        EXPECT_EQ(cone.getPermutation().getValue(), 2 | 16) << entry.outerDegrees;
        EXPECT_EQ(vertices(cone), entry.vertices) << entry.outerDegrees;
        EXPECT_EQ(indices(cone), entry.indices) << entry.outerDegrees;
    }
}

TEST_F(DeferredLightTest, TheCameraIsInsideASpotlightWithinItsConeMovedBehindTheNearPlane)
{
    Ogre::Light* spot = light(Ogre::Light::LT_SPOTLIGHT);
    spot->setDirection(Ogre::Vector3::NEGATIVE_UNIT_Y);
    // An outer angle of 60 degrees is a half angle of 30 degrees around the downward axis.
    spot->setSpotlightRange(Ogre::Degree(30), Ogre::Degree(60));
    spot->setAttenuation(10, 1, 0, 0);
    DeferredLight& cone = volume(spot);
    camera->setNearClipDistance(0.1f);
    const std::vector<std::pair<Ogre::Vector3, bool>> cases = {
        {Ogre::Vector3(0, -5, 0), true},    // on the axis
        {Ogre::Vector3(0, 0.1f, 0), true},  // just behind the light, inside the moved-back apex
        {Ogre::Vector3(0, -9.9f, 0), true},  // the apex's shift is added to the range
        {Ogre::Vector3(0, -10.1f, 0), false},
        {Ogre::Vector3(4, -5, 0), false},   // outside the 30 degree half angle
        {Ogre::Vector3(0, 2, 0), false},    // behind the light
    };
    for (const auto& entry : cases)
    {
        placeCamera(entry.first);
        EXPECT_EQ(cone.isCameraInside(camera), entry.second) << entry.first;
    }
}

TEST_F(DeferredLightTest, ShadowsAndAttenuationOnlyWhereTheyApply)
{
    scene->setShadowTechnique(Ogre::SHADOWTYPE_TEXTURE_MODULATIVE);
    Ogre::Light* directional = light(Ogre::Light::LT_DIRECTIONAL);
    directional->setCastShadows(true);
    directional->setAttenuation(10, 1, 0.5f, 0.5f);
    DeferredLight& quad = volume(directional);
    // 52 is 4 | 16 | 32: the directional light casts shadows, and its attenuation terms add no
    // bit.
    EXPECT_EQ(quad.getPermutation().getValue(), 52);
    EXPECT_TRUE(quad.ignoresWorld());
    EXPECT_EQ(vertices(quad), 4u);
    EXPECT_EQ(indices(quad), 0u);
    EXPECT_FLOAT_EQ(quad.getBoundingRadius(), 150);

    const Ogre::MaterialPtr material = quad.getMaterial();
    Ogre::Pass* pass = material->getTechnique(0)->getPass(0);
    EXPECT_EQ(pass->getVertexProgramName(), "ProjectedVP");
    EXPECT_NE(pass->getTextureUnitState("shadowMap"), nullptr);
    scene->getRootSceneNode()->createChildSceneNode()->attachObject(camera);
    quad.updateFromCamera(camera);
    // After updateFromCamera, the quad's pass culls clockwise faces and skips the depth test.
    EXPECT_EQ(pass->getCullingMode(), Ogre::CULL_CLOCKWISE);
    EXPECT_FALSE(pass->getDepthCheckEnabled());

    Ogre::Light* point = light(Ogre::Light::LT_POINT);
    point->setCastShadows(true);
    point->setAttenuation(10, 1, 0.1f, 0);
    // A point light gets the attenuated bit from a linear term alone, but no shadow bit even
    // though it casts shadows.
    EXPECT_EQ(volume(point).getPermutation().getValue(), 1 | 8 | 16);
}

TEST_F(DeferredLightTest, TheMeshFollowsChangesOfTheLightAndStaysWhileItStays)
{
    Ogre::Light* changing = light(Ogre::Light::LT_POINT);
    changing->setAttenuation(10, 1, 0, 0);
    DeferredLight& lightVolume = volume(changing);
    Ogre::RenderOperation before;
    lightVolume.getRenderOperation(before);
    lightVolume.updateFromLight();
    Ogre::RenderOperation unchanged;
    lightVolume.getRenderOperation(unchanged);
    // A light that has not changed keeps the same vertex data, so nothing is rebuilt.
    EXPECT_EQ(unchanged.vertexData, before.vertexData);

    changing->setType(Ogre::Light::LT_SPOTLIGHT);
    changing->setSpotlightRange(Ogre::Degree(10), Ogre::Degree(28));
    lightVolume.updateFromLight();
    EXPECT_EQ(lightVolume.getPermutation().getValue(), 2 | 16);
    // An outer angle of 28 degrees gives the one-ring cone of 22 vertices seen above.
    EXPECT_EQ(vertices(lightVolume), 22u);

    const float radius = lightVolume.getBoundingRadius();
    changing->setAttenuation(20, 1, 0, 0);
    lightVolume.updateFromLight();
    // Doubling the range doubles the bounding radius.
    EXPECT_FLOAT_EQ(lightVolume.getBoundingRadius(), 2 * radius);
}

TEST_F(DeferredLightTest, EveryLightVariantCompiles)
{
    scene->setShadowTechnique(Ogre::SHADOWTYPE_TEXTURE_MODULATIVE);
    for (int permutation = 0; permutation < 64; ++permutation)
    {
        // The low three bits hold the light type, and only permutations with exactly one type bit
        // are built.
        const int types = permutation & 7;
        if (types != 1 && types != 2 && types != 4)
            continue;
        // Skips what the volumes above never produce: an attenuated directional light, a shadowed
        // point light, or a missing specular bit. That leaves 2 point, 4 spot and 2 directional
        // materials.
        if ((types == 4 && (permutation & 8)) || (types == 1 && (permutation & 32)) || !(permutation & 16))
            continue;
        const Ogre::MaterialPtr material = generator->getMaterial(permutation);
        material->load();
        Ogre::Pass* pass = material->getTechnique(0)->getPass(0);
        EXPECT_FALSE(pass->getFragmentProgram()->hasCompileError()) << permutation;
        EXPECT_TRUE(material->getTechnique(0)->isSupported()) << permutation;
    }
}
