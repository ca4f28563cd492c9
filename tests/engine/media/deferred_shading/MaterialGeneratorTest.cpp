/*
 * Checks how MaterialGenerator builds and caches materials, using FakeImpl to count the vertex
 * programs, fragment programs and template materials it is asked for. The expectations key each
 * piece by the permutation masked with that piece's mask: vertex 0x0F, fragment 0xFF and template
 * 0xF0. The material's name carries the full permutation after the prefix. Each test gets a fresh
 * FakeImpl and a generator with prefix "Fake_", and the generator is dropped before the renderer
 * fixture tears down.
 */
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>
#include <Ogre.h>

#include "DeferredFixture.h"
#include "engine/media/deferred_shading/MaterialGenerator.h"

namespace
{

const char* const VERTEX_SOURCE = "#version 120\nattribute vec4 vertex;\nvoid main() { gl_Position = vertex; }\n";
const char* const FRAGMENT_SOURCE = "#version 120\nvoid main() { gl_FragColor = vec4(1.0); }\n";

// Counts what it makes; can be told to fail the fragment program once.
class FakeImpl : public deferred_shading::MaterialGenerator::Impl
{
public:
    utils::Permutation vertexShaderMask() override { return 0x0F; }
    utils::Permutation fragmentShaderMask() override { return 0xFF; }
    utils::Permutation materialMask() override { return 0xF0; }

    Ogre::GpuProgramPtr generateVertexShader(utils::Permutation permutation) override
    {
        ++vertexShaders;
        return program("fakeVP_" + std::to_string(permutation.getValue()), Ogre::GPT_VERTEX_PROGRAM, VERTEX_SOURCE);
    }

    Ogre::GpuProgramPtr generateFragmentShader(utils::Permutation permutation) override
    {
        // The failure is thrown once and the flag is cleared, so the next call succeeds and is
        // counted.
        if (failFragment)
        {
            failFragment = false;
            throw std::runtime_error("no fragment program");
        }
        ++fragmentShaders;
        return program("fakeFP_" + std::to_string(permutation.getValue()), Ogre::GPT_FRAGMENT_PROGRAM,
                       FRAGMENT_SOURCE);
    }

    Ogre::MaterialPtr generateTemplateMaterial(utils::Permutation permutation) override
    {
        ++templates;
        // createOrRetrieve returns an existing material of that name, so a template asked for
        // twice is the same object.
        return Ogre::static_pointer_cast<Ogre::Material>(
            Ogre::MaterialManager::getSingleton()
                .createOrRetrieve("fakeTemplate_" + std::to_string(permutation.getValue()), Ogre::RGN_DEFAULT)
                .first);
    }

    int vertexShaders = 0;
    int fragmentShaders = 0;
    int templates = 0;
    bool failFragment = false;

private:
    static Ogre::GpuProgramPtr program(const std::string& name, Ogre::GpuProgramType type, const char* source)
    {
        Ogre::HighLevelGpuProgramManager& programs = Ogre::HighLevelGpuProgramManager::getSingleton();
        // Returns a program already registered under the name, so asking again for a permutation's
        // program never creates that name twice.
        if (Ogre::HighLevelGpuProgramPtr existing = programs.getByName(name, Ogre::RGN_DEFAULT))
            return existing;
        Ogre::HighLevelGpuProgramPtr program = programs.createProgram(name, Ogre::RGN_DEFAULT, "glsl", type);
        program->setSource(source);
        return program;
    }
};

class MaterialGeneratorTest : public fixtures::RendererFixture
{
protected:
    void SetUp() override
    {
        RendererFixture::SetUp();
        impl.reset(new FakeImpl());
        // The generator shares impl, which the test keeps in order to read the counters.
        generator.reset(new deferred_shading::MaterialGenerator(impl, "Fake_"));
    }

    void TearDown() override
    {
        // Released first, so it goes before anything the renderer fixture tears down.
        generator.reset();
        RendererFixture::TearDown();
    }

    Ogre::Pass* pass(const Ogre::MaterialPtr& material) { return material->getTechnique(0)->getPass(0); }

    boost::shared_ptr<FakeImpl> impl;
    boost::shared_ptr<deferred_shading::MaterialGenerator> generator;
};

} // namespace

TEST_F(MaterialGeneratorTest, EachPieceIsMadeOnceAndSharedAlongItsMask)
{
    // 0x21 is 33. The material is named by the full value, the vertex program by 0x21 & 0x0F = 1,
    // and the fragment program by 0x21 & 0xFF = 33.
    const Ogre::MaterialPtr first = generator->getMaterial(0x21);
    EXPECT_EQ(first->getName(), "Fake_33");
    EXPECT_EQ(pass(first)->getVertexProgramName(), "fakeVP_1");
    EXPECT_EQ(pass(first)->getFragmentProgramName(), "fakeFP_33");
    EXPECT_EQ(generator->getMaterial(0x21), first);

    // Outside the vertex mask: the vertex program is shared, the material is not.
    const Ogre::MaterialPtr second = generator->getMaterial(0x41);
    EXPECT_NE(second, first);
    // 0x41 & 0x0F is also 1.
    EXPECT_EQ(pass(second)->getVertexProgramName(), "fakeVP_1");
    // 0x121 differs from 0x21 only outside the template mask and the fragment mask: its template is reused.
    generator->getMaterial(0x121);
    // Masked keys are vertex 1, 1, 1; fragment 0x21, 0x41, 0x21; and template 0x20, 0x40, 0x20.
    // That gives 1, 2 and 2 pieces made.
    EXPECT_EQ(impl->vertexShaders, 1);
    EXPECT_EQ(impl->fragmentShaders, 2);
    EXPECT_EQ(impl->templates, 2);

    // Permutation zero is a valid key and gives the name "Fake_0".
    EXPECT_EQ(generator->getMaterial(0)->getName(), "Fake_0");
}

TEST_F(MaterialGeneratorTest, AFailedFragmentProgramKeepsWhatWasMadeAndIsTriedAgain)
{
    impl->failFragment = true;
    // The template and vertex program are made before the fragment program fails, and no material
    // is registered under "Fake_5".
    EXPECT_THROW(generator->getMaterial(5), std::runtime_error);
    EXPECT_EQ(impl->templates, 1);
    EXPECT_EQ(impl->vertexShaders, 1);
    EXPECT_FALSE(Ogre::MaterialManager::getSingleton().resourceExists("Fake_5", Ogre::RGN_DEFAULT));

    // The retry reuses the kept template and vertex program and makes only the fragment program.
    const Ogre::MaterialPtr material = generator->getMaterial(5);
    EXPECT_EQ(material->getName(), "Fake_5");
    EXPECT_EQ(impl->templates, 1);
    EXPECT_EQ(impl->vertexShaders, 1);
    EXPECT_EQ(impl->fragmentShaders, 1);
}

TEST_F(MaterialGeneratorTest, ASecondGeneratorFindsTheMaterialsOfTheFirst)
{
    const Ogre::MaterialPtr first = generator->getMaterial(3);
    deferred_shading::MaterialGenerator again(impl, "Fake_");
    // The same prefix and permutation give the same name, "Fake_3", so the second generator must
    // return the material the first one made.
    EXPECT_EQ(again.getMaterial(3), first);
}
