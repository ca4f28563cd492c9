/*
 * Checks that the Tolvek G-buffer material generator turns a source pass's named texture units
 * into a permutation number, a fixed texture order, template materials and GLSL programs that
 * compile. It also checks that the G-buffer scheme handler splits a material into G-buffer and
 * forward techniques. The fixture builds one TolvekMaterialGeneratorImpl per test and wraps it in
 * a GBufferMaterialGenerator. sourcePass makes a fresh material with one named pass, and
 * generatedPass runs that pass through the pass-properties factory and the generator. The
 * fixture's renderer must be up before either is created, so SetUp calls the base first.
 */
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <Ogre.h>

#include "../deferred_shading/DeferredFixture.h"
#include "engine/media/deferred_shading/GBufferMaterialGenerator.h"
#include "engine/media/deferred_shading/GBufferSchemeHandler.h"
#include "engine/media/game_shading/TolvekMaterialGeneratorImpl.h"
#include "engine/media/game_shading/TolvekPassProperties.h"

namespace
{

using tolvek_deferred_shading::TolvekMaterialGeneratorImpl;
using tolvek_deferred_shading::TolvekPassPropertiesFactory;

// Pairs are applied in list order; when a role is named twice, the cases expect the last texture
// to win, as the duplicated specularMap case shows.
typedef std::vector<std::pair<std::string, std::string>> Units; // unit name, texture name

// The materials field counts the source materials made in one test, so each gets its own name.
class GBufferMaterialsTest : public fixtures::RendererFixture
{
protected:
    void SetUp() override
    {
        RendererFixture::SetUp();
        // impl is kept as its own member because the template checks and the scheme handler test
        // use it directly, not only through the generator.
        impl.reset(new TolvekMaterialGeneratorImpl());
        generator.reset(new deferred_shading::GBufferMaterialGenerator(impl));
    }

    void TearDown() override
    {
        // The generator is released before the base teardown, while the renderer still runs; impl
        // is left to the fixture object's own destruction.
        generator.reset();
        RendererFixture::TearDown();
    }

    Ogre::Pass* sourcePass(const std::string& passName, const Units& units)
    {
        // The counter gives each material a distinct name (source1, source2, and so on), since the
        // material manager refuses a second resource under a name already in use.
        Ogre::MaterialPtr material =
            Ogre::MaterialManager::getSingleton().create("source" + std::to_string(++materials), Ogre::RGN_DEFAULT);
        // The code relies on a newly created material already holding a technique with a pass at
        // index 0, which is the pass that gets named and filled.
        Ogre::Pass* pass = material->getTechnique(0)->getPass(0);
        pass->setName(passName);
        for (const auto& unit : units)
        {
            Ogre::TextureUnitState* state = pass->createTextureUnitState();
            state->setName(unit.first);
            state->setTextureName(unit.second);
        }
        return pass;
    }

    // The generated pass for the source, as the scheme handler builds it.
    Ogre::Pass* generatedPass(Ogre::Pass* source, int& permutation)
    {
        // The factory reads the source's texture units; the permutation goes back through the out
        // parameter so cases can compare it, and the same value picks the generator's material.
        // For example, diffuseMap plus normalMap n.dds gives 3, so the copied pass runs FP_3.
        const auto properties = TolvekPassPropertiesFactory().create(source);
        permutation = properties->getPermutation().getValue();
        // The new pass lives in a new technique of the source's own material, so that material
        // owns it. Its contents are then overwritten by a copy of the generator's template pass,
        // and apply writes the source's textures and surface values onto the copy.
        Ogre::Pass* pass = source->getParent()->getParent()->createTechnique()->createPass();
        *pass = *generator->getMaterial(permutation)->getTechnique(0)->getPass(0);
        properties->apply(pass);
        return pass;
    }

    static std::vector<std::string> textureNames(Ogre::Pass* pass)
    {
        std::vector<std::string> names;
        // Names come out in the pass's unit order, so comparing with a case's list checks order as
        // well as content.
        for (Ogre::TextureUnitState* unit : pass->getTextureUnitStates())
            names.push_back(unit->getTextureName());
        return names;
    }

    boost::shared_ptr<TolvekMaterialGeneratorImpl> impl;
    boost::shared_ptr<deferred_shading::GBufferMaterialGenerator> generator;
    int materials = 0;
};

} // namespace

TEST_F(GBufferMaterialsTest, TextureRolesMakeThePermutationAndTheUnitOrder)
{
    struct Case
    {
        Units units;
        int permutation;
        std::vector<std::string> textures;
    };
    // Across the cases, n.dds gives 3 but n.png and n.DDS give 1, so only a lower-case .dds
    // extension adds the 2. Role names match case-sensitively, so NormalMap and lightMap are
    // dropped. Source order does not matter: specularMap listed first still lands after diffuse
    // and normal.
    const std::vector<Case> cases = {
        {{{"diffuseMap", "d.png"}}, 0, {"d.png"}},
        {{{"diffuseMap", "d.png"}, {"normalMap", "n.dds"}}, 3, {"d.png", "n.dds"}},
        {{{"diffuseMap", "d.png"}, {"normalMap", "n.png"}}, 1, {"d.png", "n.png"}},
        {{{"diffuseMap", "d.png"}, {"normalMap", "n.DDS"}}, 1, {"d.png", "n.DDS"}},
        {{{"specularMap", "s.png"}, {"diffuseMap", "d.png"}, {"normalMap", "n.png"}}, 5, {"d.png", "n.png", "s.png"}},
        {{{"diffuseMap", "d.png"}, {"NormalMap", "x.png"}, {"lightMap", "y.png"}}, 0, {"d.png"}},
        {{{"diffuseMap", "d.png"}, {"specularMap", "s1.png"}, {"specularMap", "s2.png"}}, 4, {"d.png", "s2.png"}},
        {{{"diffuseMap", "d.png"},
          {"decalDiffuseMap", "dd.png"},
          {"decalNormalMap", "dn.dds"},
          {"decalSpecularMap", "ds.png"}},
         16 | 32 | 64 | 128,
         {"d.png", "dd.png", "dn.dds", "ds.png"}},
        {{{"decalSpecularMap2", "ds2.png"},
          {"diffuseMap", "d.png"},
          {"decalNormalMap2", "dn2.dds"},
          {"decalDiffuseMap2", "dd2.png"},
          {"emissiveMap", "e.png"}},
         8 | 256 | 512 | 1024 | 2048,
         {"d.png", "e.png", "dd2.png", "dn2.dds", "ds2.png"}},
        // A decal's normal and specular maps without its diffuse map are left out.
        {{{"diffuseMap", "d.png"}, {"decalNormalMap", "dn.dds"}, {"decalSpecularMap2", "ds2.png"}}, 0, {"d.png"}},
        // Without a diffuse map the first unit stays empty.
        {{{"normalMap", "n.png"}}, 1, {"", "n.png"}},
    };
    for (const Case& entry : cases)
    {
        int permutation = -1;
        Ogre::Pass* pass = generatedPass(sourcePass("deferred", entry.units), permutation);
        // The streamed text names the case's first unit, so failing cases can be told apart in the
        // output.
        EXPECT_EQ(permutation, entry.permutation) << entry.units.front().first;
        EXPECT_EQ(textureNames(pass), entry.textures) << entry.permutation;
    }
}

TEST_F(GBufferMaterialsTest, TheGeneratedPassTakesTheSurfaceButNeverLighting)
{
    Ogre::Pass* source = sourcePass("deferred", {{"diffuseMap", "d.png"}});
    source->setAmbient(0.1f, 0.2f, 0.3f);
    source->setDiffuse(0.4f, 0.5f, 0.6f, 0.7f);
    source->setSpecular(0.8f, 0.9f, 1.0f, 1.0f);
    source->setShininess(37);
    source->setCullingMode(Ogre::CULL_NONE);
    // Lighting is switched on in the source on purpose, so the check below shows the generated
    // pass turns it off whatever the source says.
    source->setLightingEnabled(true);
    int permutation = -1;
    Ogre::Pass* pass = generatedPass(source, permutation);
    EXPECT_EQ(pass->getAmbient(), Ogre::ColourValue(0.1f, 0.2f, 0.3f));
    EXPECT_EQ(pass->getDiffuse(), Ogre::ColourValue(0.4f, 0.5f, 0.6f, 0.7f));
    EXPECT_EQ(pass->getSpecular(), Ogre::ColourValue(0.8f, 0.9f, 1.0f, 1.0f));
    EXPECT_FLOAT_EQ(pass->getShininess(), 37);
    EXPECT_EQ(pass->getCullingMode(), Ogre::CULL_NONE);
    EXPECT_FALSE(pass->getLightingEnabled());
    // A diffuse map alone is permutation 0, which selects the programs VP_0 and FP_0.
    EXPECT_EQ(pass->getVertexProgramName(), "VP_0");
    EXPECT_EQ(pass->getFragmentProgramName(), "FP_0");
}

TEST_F(GBufferMaterialsTest, TemplatesAndSamplersFollowTheBitsInUnitOrder)
{
    // Sampler names follow the bits in a fixed order, with diffuseMap always first. 3 yields only
    // diffuse and normal, so its 2 bit adds no sampler. 0xFFF sets all twelve low bits yet yields
    // ten names, so two of those bits add no sampler.
    const std::vector<std::pair<int, std::vector<std::string>>> cases = {
        {0, {"diffuseMap"}},
        {5, {"diffuseMap", "normalMap", "specularMap"}},
        {3, {"diffuseMap", "normalMap"}},
        {16, {"diffuseMap", "decalDiffuseMap"}},
        {256, {"diffuseMap", "decalDiffuseMap2"}},
        {0xFFF,
         {"diffuseMap", "normalMap", "specularMap", "emissiveMap", "decalDiffuseMap", "decalNormalMap",
          "decalSpecularMap", "decalDiffuseMap2", "decalNormalMap2", "decalSpecularMap2"}},
    };
    for (const auto& entry : cases)
    {
        EXPECT_EQ(TolvekMaterialGeneratorImpl::samplerNames(entry.first), entry.second) << entry.first;
        // Templates are made directly from impl, bypassing the generator; their names use the
        // plain decimal permutation, e.g. Material_256 and Pass_256.
        const Ogre::MaterialPtr templateMaterial = impl->generateTemplateMaterial(entry.first);
        Ogre::Pass* pass = templateMaterial->getTechnique(0)->getPass(0);
        EXPECT_EQ(templateMaterial->getName(), "Material_" + std::to_string(entry.first));
        EXPECT_EQ(pass->getName(), "Pass_" + std::to_string(entry.first));
        // One texture unit per sampler name, so the unit count and the sampler list stay in step.
        EXPECT_EQ(pass->getNumTextureUnitStates(), entry.second.size()) << entry.first;
    }
    // The decal layers bring their own texture coordinates, before the normal.
    const std::string decal = TolvekMaterialGeneratorImpl::writeVertexProgram(16);
    // Bit 16 is the first decal layer's diffuse map, which brings uv1 into the vertex program.
    EXPECT_LT(decal.find("varying vec2 uv1;"), decal.find("varying vec3 normal_VS;"));
    const std::string secondDecal = TolvekMaterialGeneratorImpl::writeVertexProgram(256);
    // The second decal alone uses uv2, read from texture coordinate set 2, and uv1 does not appear
    // at all.
    EXPECT_EQ(secondDecal.find("uv1"), std::string::npos);
    EXPECT_NE(secondDecal.find("uv2 = gl_MultiTexCoord2.xy;"), std::string::npos);
    const std::string plain = TolvekMaterialGeneratorImpl::writeFragmentProgram(0);
    // With no normal map, the fragment program writes the interpolated view-space normal into
    // gBuffer1 and a constant 1.0 into its alpha.
    EXPECT_NE(plain.find("gBuffer1.rgb = normalize(normal_VS);"), std::string::npos);
    EXPECT_NE(plain.find("gBuffer1.a = 1.0;"), std::string::npos);
}

TEST_F(GBufferMaterialsTest, EveryGeneratedProgramCompiles)
{
    // The list mixes single bits, partial decal sets and full sets, so the program text is
    // compiled for many combinations. 2|64|1024|0xFFF equals 0xFFF.
    for (int permutation : {0, 1, 3, 4, 5, 8, 16, 16 | 32 | 64 | 128, 16 | 32 | 128, 256, 256 | 512 | 2048,
                            256 | 512 | 1024 | 2048, 1 | 16 | 32 | 256 | 512, 2 | 64 | 1024 | 0xFFF, 0xFFF})
    {
        const Ogre::MaterialPtr material = generator->getMaterial(permutation);
        // Loading compiles the programs, and the compile-error flags only mean something after it.
        material->load();
        Ogre::Pass* pass = material->getTechnique(0)->getPass(0);
        EXPECT_FALSE(pass->getVertexProgram()->hasCompileError()) << permutation;
        EXPECT_FALSE(pass->getFragmentProgram()->hasCompileError()) << permutation;
        // isSupported reports on the technique once the load has checked it against the render
        // system.
        EXPECT_TRUE(material->getTechnique(0)->isSupported()) << permutation;
    }
}

TEST_F(GBufferMaterialsTest, TheSchemeHandlerSplitsAMaterialIntoGBufferAndForwardPasses)
{
    // The handler gets the same impl as the fixture's generator, plus its own properties factory.
    deferred_shading::GBufferSchemeHandler handler(impl, boost::shared_ptr<TolvekPassPropertiesFactory>(
                                                             new TolvekPassPropertiesFactory()));
    Ogre::Pass* first = sourcePass("deferred", {{"diffuseMap", "d.png"}});
    Ogre::Material* material = first->getParent()->getParent();
    Ogre::Technique* source = first->getParent();
    // The second deferred pass adds an n.dds normal map, so it should map to permutation 3 while
    // the first stays at 0.
    Ogre::Pass* second = source->createPass();
    second->setName("deferred");
    second->createTextureUnitState("d.png")->setName("diffuseMap");
    second->createTextureUnitState("n.dds")->setName("normalMap");
    // Pass names match case-sensitively, so Deferred with a capital D is treated as a forward
    // pass.
    Ogre::Pass* forward = source->createPass();
    forward->setName("Deferred");
    forward->createTextureUnitState("r.png")->setName("deferredRefractionMap");

    material->compile();
    // The handler hands no technique back to the caller. Instead it appends a GBuffer technique at
    // index 1 and a NoGBuffer technique at index 2 to the material.
    EXPECT_EQ(handler.handleSchemeNotFound(1, "GBuffer", material, 0, nullptr), nullptr);

    ASSERT_EQ(material->getNumTechniques(), 3u);
    Ogre::Technique* gBuffer = material->getTechnique(1);
    Ogre::Technique* noGBuffer = material->getTechnique(2);
    EXPECT_EQ(gBuffer->getSchemeName(), "GBuffer");
    EXPECT_EQ(noGBuffer->getSchemeName(), "NoGBuffer");
    ASSERT_EQ(gBuffer->getNumPasses(), 2u);
    EXPECT_EQ(gBuffer->getPass(0)->getFragmentProgramName(), "FP_0");
    EXPECT_EQ(gBuffer->getPass(1)->getFragmentProgramName(), "FP_3");
    ASSERT_EQ(noGBuffer->getNumPasses(), 1u);
    // The forward pass's refraction unit is rewired to read the deferred_frame texture of the
    // NonDeferredPass compositor instead of a file.
    Ogre::TextureUnitState* refraction = noGBuffer->getPass(0)->getTextureUnitState("deferredRefractionMap");
    ASSERT_NE(refraction, nullptr);
    EXPECT_EQ(refraction->getContentType(), Ogre::TextureUnitState::CONTENT_COMPOSITOR);
    EXPECT_EQ(refraction->getReferencedCompositorName(), "NonDeferredPass");
    EXPECT_EQ(refraction->getReferencedTextureName(), "deferred_frame");
    // The original technique keeps all three passes, but each one is blanked, with no colour
    // writes and no texture units.
    ASSERT_EQ(source->getNumPasses(), 3u);
    for (Ogre::Pass* blank : source->getPasses())
    {
        EXPECT_FALSE(blank->getColourWriteEnabled());
        EXPECT_EQ(blank->getNumTextureUnitStates(), 0u);
    }

    // All deferred: an empty forward technique; nothing deferred: an empty G-buffer technique.
    Ogre::Pass* onlyDeferred = sourcePass("deferred", {{"diffuseMap", "d.png"}});
    onlyDeferred->getParent()->getParent()->compile();
    handler.handleSchemeNotFound(1, "GBuffer", onlyDeferred->getParent()->getParent(), 0, nullptr);
    // When every pass is deferred, the NoGBuffer technique at index 2 still exists but holds no
    // passes.
    EXPECT_EQ(onlyDeferred->getParent()->getParent()->getTechnique(2)->getNumPasses(), 0u);
    // An empty pass name counts as not deferred, so the GBuffer technique at index 1 ends up
    // empty.
    Ogre::Pass* onlyForward = sourcePass("", {{"diffuseMap", "d.png"}});
    onlyForward->getParent()->getParent()->compile();
    handler.handleSchemeNotFound(1, "GBuffer", onlyForward->getParent()->getParent(), 0, nullptr);
    EXPECT_EQ(onlyForward->getParent()->getParent()->getTechnique(1)->getNumPasses(), 0u);
}
