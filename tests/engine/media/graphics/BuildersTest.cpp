/*
 * Checks the script builders. ColorBuilder maps a colour entry to an Ogre colour, LightBuilder
 * turns a light entry into a light in a scene manager, and ParticleSystemBuilder instantiates a
 * particle system from a named template. Each case parses a small script with entry, which keeps
 * only the first top-level node, and hands that node to the builder's build. Colour cases need no
 * renderer. Light cases use the fixture's bare Root and scene manager. The particle case starts
 * the full graphics system with the game's particle and texture folders registered.
 */
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>
#include <Ogre.h>

#include "engine/core/parser/ScriptText.h"
#include "engine/media/graphics/ColorBuilder.h"
#include "engine/media/graphics/GraphicsSystem.h"
#include "engine/media/graphics/LightBuilder.h"
#include "engine/media/graphics/ParticleSystemBuilder.h"
#include "harness/RenderHarness.h"
#include "harness/ErrorText.h"

using harness::errorOf;

namespace
{

// The first entry of a script.
boost::shared_ptr<parser::Node> entry(const std::string& text)
{
    // front() on an empty tree is undefined, so every script passed here must hold at least one
    // entry.
    return scriptTree(text)->children.front();
}

// Builders need a scene manager, not a window.
class BuildersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        harness::prepareRenderer();
        // Empty file names mean Root loads no plugins from a file, so createSceneManager uses the
        // scene manager type Root offers without plugins.
        root.reset(new Ogre::Root("", "", ""));
        scene = root->createSceneManager();
    }

    std::unique_ptr<Ogre::Root> root;
    Ogre::SceneManager* scene = nullptr;
};

} // namespace

TEST(ColorBuilder, ReadsNamedColoursUnderAnyKeyAndComponentsOnlyUnderColor)
{
    struct Case
    {
        const char* script;
        Ogre::ColourValue colour;
    };
    // Named colours such as color_red are accepted under any key. The block form with r, g, b and
    // a is read only when the key is color. Unset components default to 0 with alpha 1, as the r 1
    // case shows.
    const Case cases[] = {
        {"light_color color_red", Ogre::ColourValue(1, 0, 0, 1)},
        {"ambient_light color_white", Ogre::ColourValue(1, 1, 1, 1)},
        {"fog_color color_blue", Ogre::ColourValue(0, 0, 1, 1)},
        {"x color_green", Ogre::ColourValue(0, 1, 0, 1)},
        {"x color_black", Ogre::ColourValue(0, 0, 0, 1)},
        {"color fog { r 1 }", Ogre::ColourValue(1, 0, 0, 1)},
        {"color fog { r 0.25 g 0.5 b 0.75 a 0.5 }", Ogre::ColourValue(0.25f, 0.5f, 0.75f, 0.5f)},
    };
    graphics::ColorBuilder builder;
    for (const Case& c : cases)
        EXPECT_EQ(builder.build(entry(c.script)), c.colour) << c.script;

    // A null node gives opaque black rather than an error.
    EXPECT_EQ(builder.build(nullptr), Ogre::ColourValue(0, 0, 0, 1));
    // A block under any key but color, and an unknown colour name, both fail with the same type
    // message.
    EXPECT_EQ(errorOf([&] { builder.build(entry("fog_color { r 1 g 0 b 0 }")); }),
              "Color script entries must have type equal to \"color\"!");
    EXPECT_EQ(errorOf([&] { builder.build(entry("fog_color color_purple")); }),
              "Color script entries must have type equal to \"color\"!");
}

TEST_F(BuildersTest, LightsReadTheKeysOfTheirKind)
{
    // Lights are created in the given scene manager but never attached to a node, as the null
    // parent below checks.
    graphics::LightBuilder builder(scene);

    // light_color and a diffuse_color block appear together here. light_color sets both diffuse
    // and specular and takes precedence, and each attenuation term has its own key.
    Ogre::Light* point = builder.build(entry(R"(light lamp {
        type point  casts_shadows true
        light_color color_red  color diffuse_color { g 1 }
        vector position { x 1 y 2 z 3 }
        attenuation_range 12 attenuation_constant 0.5 attenuation_linear 0.25 attenuation_quadratic 0.125
    })"));
    EXPECT_EQ(point->getType(), Ogre::Light::LT_POINT);
    EXPECT_TRUE(point->getCastShadows());
    EXPECT_EQ(point->getDiffuseColour(), Ogre::ColourValue::Red) << "light_color wins over diffuse_color";
    EXPECT_EQ(point->getSpecularColour(), Ogre::ColourValue::Red);
    EXPECT_EQ(point->getPosition(), Ogre::Vector3(1, 2, 3));
    EXPECT_FLOAT_EQ(point->getAttenuationRange(), 12);
    EXPECT_FLOAT_EQ(point->getAttenuationConstant(), 0.5f);
    EXPECT_FLOAT_EQ(point->getAttenuationLinear(), 0.25f);
    EXPECT_FLOAT_EQ(point->getAttenuationQuadric(), 0.125f);
    EXPECT_EQ(point->getParentSceneNode(), nullptr);

    // Every key but type is optional; each absent one falls back to the value checked below.
    Ogre::Light* plain = builder.build(entry("light plain { type point }"));
    EXPECT_FALSE(plain->getCastShadows());
    EXPECT_EQ(plain->getDiffuseColour(), Ogre::ColourValue::Black);
    EXPECT_EQ(plain->getSpecularColour(), Ogre::ColourValue::Black);
    EXPECT_EQ(plain->getPosition(), Ogre::Vector3::ZERO);
    EXPECT_FLOAT_EQ(plain->getAttenuationRange(), 1000);
    EXPECT_FLOAT_EQ(plain->getAttenuationConstant(), 1);
    EXPECT_FLOAT_EQ(plain->getAttenuationLinear(), 0);
    EXPECT_FLOAT_EQ(plain->getAttenuationQuadric(), 0);

    // Keys that do not fit the kind are read but have no effect: a directional light keeps a zero
    // position and its own attenuation range.
    Ogre::Light* sun = builder.build(entry(R"(light sun {
        type directional  diffuse_color color_white  color specular_color { b 1 }
        vector position { x 5 y 5 z 5 }  attenuation_range 3
        vector direction { x 0 y 0 z -2 }
    })"));
    EXPECT_EQ(sun->getType(), Ogre::Light::LT_DIRECTIONAL);
    EXPECT_EQ(sun->getDiffuseColour(), Ogre::ColourValue::White);
    EXPECT_EQ(sun->getSpecularColour(), Ogre::ColourValue::Blue);
    EXPECT_EQ(sun->getDirection(), Ogre::Vector3(0, 0, -2)) << "passed on without normalising";
    EXPECT_EQ(sun->getPosition(), Ogre::Vector3::ZERO) << "a directional light ignores position";
    EXPECT_NE(sun->getAttenuationRange(), 3) << "and attenuation";

    // Orientation comes in two forms, the named identity_quaternion here and a quaternion block
    // below. A spotlight's cone defaults to inner 0, outer 30 degrees and falloff 1.
    Ogre::Light* spot = builder.build(entry(R"(light spot {
        type spotlight  orientation identity_quaternion  vector direction { x 1 y 0 z 0 }
    })"));
    EXPECT_EQ(spot->getType(), Ogre::Light::LT_SPOTLIGHT);
    EXPECT_EQ(spot->getDirection(), Ogre::Vector3(0, -1, 0)) << "identity shines down; direction is ignored";
    EXPECT_FLOAT_EQ(spot->getSpotlightInnerAngle().valueDegrees(), 0);
    EXPECT_FLOAT_EQ(spot->getSpotlightOuterAngle().valueDegrees(), 30);
    EXPECT_FLOAT_EQ(spot->getSpotlightFalloff(), 1);

    // Angles are read in degrees, so 90 and 120 come back from valueDegrees only within the
    // rounding of the degree-radian round trip.
    Ogre::Light* turned = builder.build(entry(R"(light turned {
        type spotlight  quaternion orientation { w 0.70710678 x 0.70710678 y 0 z 0 }
        inner_angle 90 outer_angle 120 falloff 2
    })"));
    const Ogre::Vector3 direction = turned->getDirection();
    EXPECT_NEAR(direction.z, -1, 1e-5) << "a quarter turn about x tips (0, -1, 0) onto -z";
    EXPECT_NEAR(direction.y, 0, 1e-5);
    EXPECT_NEAR(turned->getSpotlightInnerAngle().valueDegrees(), 90, 1e-4);
    EXPECT_NEAR(turned->getSpotlightOuterAngle().valueDegrees(), 120, 1e-4);
    EXPECT_FLOAT_EQ(turned->getSpotlightFalloff(), 2);
}

TEST_F(BuildersTest, LightEntriesFailWithTheirOwnTexts)
{
    graphics::LightBuilder builder(scene);
    // The key must be exactly light, and the type word is case-sensitive, so Point is refused.
    EXPECT_EQ(errorOf([&] { builder.build(entry("lamp x { type point }")); }),
              "Light script entries must have type equal to \"light\"!");
    EXPECT_EQ(errorOf([&] { builder.build(entry("light x { type Point }")); }),
              "Light script entries' type must be \"point\", \"directional\" or \"spotlight\"!");
    EXPECT_NE(errorOf([&] { builder.build(entry("light x { casts_shadows true }")); }).find("type"),
              std::string::npos)
        << "a missing type is the parser's missing-child error";
}

// Particle systems need a running renderer; the template is the game data's.
TEST(ParticleSystemBuilder, NumbersSystemsAcrossBuildersFromTheirTemplates)
{
    harness::prepareRenderer();
    harness::SetupFolder setup;
    graphics::GraphicsSystem graphics("Ombrix", setup.folder());
    Ogre::ResourceGroupManager& resources = Ogre::ResourceGroupManager::getSingleton();
    // Locations must be added before initialiseAllResourceGroups, since that is when the particle
    // scripts defining Dust and its material are parsed.
    for (const char* folder : {"/Resources/Particles", "/Resources/Textures"})
        resources.addResourceLocation(harness::gameDataFolder() + folder, "FileSystem");
    resources.initialiseAllResourceGroups();
    Ogre::SceneManager* scene = graphics.getSceneManager();

    // Two builders on one scene are used alternately to show that the name counter is shared
    // across builders, not kept per builder.
    graphics::ParticleSystemBuilder first(scene);
    graphics::ParticleSystemBuilder second(scene);
    Ogre::ParticleSystem* unadvanced = first.build(entry("particle_system a { template Dust }"));
    Ogre::ParticleSystem* zero = second.build(entry("particle_system b { template Dust fast_forward 0 }"));
    Ogre::ParticleSystem* ahead = first.build(entry("particle_system c { template Dust fast_forward 2 }"));

    // Names count from this program's first particle system on.
    const std::string prefix = "particle_system.";
    // The first number is read from the actual name rather than assumed, because earlier tests in
    // the same program may already have built systems.
    const int firstNumber = std::stoi(unadvanced->getName().substr(prefix.size()));
    EXPECT_EQ(zero->getName(), prefix + std::to_string(firstNumber + 1));
    EXPECT_EQ(ahead->getName(), prefix + std::to_string(firstNumber + 2));
    // Neither an absent fast_forward nor fast_forward 0 advances the system, so both start with no
    // particles.
    EXPECT_EQ(unadvanced->getNumParticles(), 0u);
    EXPECT_EQ(zero->getNumParticles(), 0u);
    EXPECT_EQ(ahead->getMaterialName(), "DustParticle") << "made from the template";
    EXPECT_GT(ahead->getNumEmitters(), 0u);
    EXPECT_EQ(ahead->getParentSceneNode(), nullptr);

    EXPECT_EQ(errorOf([&] { first.build(entry("particles d { template Dust }")); }),
              "Particle System script entries must have type equal to \"particle_system\"!");
    // An unknown template is not turned into a builder message; Ogre's own exception reaches the
    // caller.
    EXPECT_THROW(first.build(entry("particle_system e { template NoSuchTemplate }")), Ogre::Exception);
}
