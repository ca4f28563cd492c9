/*
 * Renders small scenes through the deferred shading chain and checks each frame by reading its
 * pixels back. Most tests build one lit floor with buildLitFloor, draw it with render, which saves
 * the window as a PNG and loads that file again, and then measure the picture. brightnessAt and
 * pixelOf project a world point through the camera's view and projection matrices into picture
 * fractions or pixels, brightness averages a square of pixels there, and largestStep finds the
 * sharpest colour jump along a projected line. Other tests read which compositors are enabled,
 * record post-effect quads through a render-object listener, drive the post-effect listeners by
 * hand, or build the system directly to see a failed chain undone.
 */
#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <Ogre.h>

#include "DeferredFixture.h"
#include "engine/media/deferred_shading/PostEffectListeners.h"

namespace
{

using deferred_shading::DeferredShadingSystem;

class DeferredRenderTest : public fixtures::DeferredFixture
{
protected:
    // A wide floor seen from above, a point light over its left part and a
    // spotlight on its right part; the middle and the far corners stay dark.
    void buildLitFloor()
    {
        // The unlit parts of the floor show only this ambient; the gamma tests count on it being
        // near 0.02, and the first test counts on the middle staying under 0.25.
        scene->setAmbientLight(Ogre::ColourValue(0.02f, 0.02f, 0.02f));
        Ogre::SceneNode* floor = scene->getRootSceneNode()->createChildSceneNode();
        floor->attachObject(scene->createEntity("floor", "cube.mesh"));
        floor->setScale(12, 0.1f, 8);

        Ogre::Light* point = scene->createLight("point");
        point->setType(Ogre::Light::LT_POINT);
        point->setDiffuseColour(1, 1, 1);
        // Range 4 with a quadratic term of 0.2: at a distance of 2 the light is 1 / (1 + 0.2 * 4),
        // about 0.56 of full.
        point->setAttenuation(4, 1, 0, 0.2f);
        scene->getRootSceneNode()->createChildSceneNode(Ogre::Vector3(-6, 1.5f, 0))->attachObject(point);

        Ogre::Light* spot = scene->createLight("spot");
        spot->setType(Ogre::Light::LT_SPOTLIGHT);
        spot->setDiffuseColour(1, 1, 1);
        // Range 10 with only a constant term, so the spotlight does not fade with distance inside
        // its range.
        spot->setAttenuation(10, 1, 0, 0);
        spot->setSpotlightRange(Ogre::Degree(20), Ogre::Degree(40));
        Ogre::SceneNode* spotNode = scene->getRootSceneNode()->createChildSceneNode(Ogre::Vector3(6, 4, 0));
        spotNode->attachObject(spot);
        spot->setDirection(Ogre::Vector3::NEGATIVE_UNIT_Y);

        // The small offset in z keeps the line of sight from being exactly parallel to the y axis,
        // so looking straight down still gives lookAt a defined orientation.
        Ogre::SceneNode* eye = scene->getRootSceneNode()->createChildSceneNode(Ogre::Vector3(0, 14, 0.01f));
        eye->attachObject(camera);
        eye->lookAt(Ogre::Vector3::ZERO, Ogre::Node::TS_WORLD);
    }

    // Draws one frame and returns the picture as read back from the saved file, so every check
    // measures exactly what was written under the given name.
    Ogre::Image render(const std::string& name)
    {
        graphics->renderOneFrame();
        const std::string file = setup.file(name + ".png");
        harness::writeWindowToPng(graphics->getRenderWindow(), file);
        return harness::loadPng(file);
    }

    // Mean brightness around where a point of the world appears.
    float brightnessAt(const Ogre::Image& image, const Ogre::Vector3& point) const
    {
        // Ogre's matrix-times-vector divides by w, so onScreen holds normalized device coordinates
        // from -1 to 1. x maps left to right, and y is flipped because picture rows run downward.
        // The world origin, where the camera aims, gives (0, 0) and so the fractions (0.5, 0.5).
        const Ogre::Vector3 onScreen = camera->getProjectionMatrix() * (camera->getViewMatrix() * point);
        return brightness(image, (onScreen.x + 1) / 2, (1 - onScreen.y) / 2);
    }

    Ogre::Vector2 pixelOf(const Ogre::Image& image, const Ogre::Vector3& point) const
    {
        const Ogre::Vector3 onScreen = camera->getProjectionMatrix() * (camera->getViewMatrix() * point);
        return Ogre::Vector2((onScreen.x + 1) / 2 * image.getWidth(), (1 - onScreen.y) / 2 * image.getHeight());
    }

    // The largest difference of a colour, in levels of 255, between
    // neighbouring pixels of the picture's line between two points.
    int largestStep(const Ogre::Image& image, const Ogre::Vector3& from, const Ogre::Vector3& to) const
    {
        const Ogre::Vector2 start = pixelOf(image, from);
        const Ogre::Vector2 across = pixelOf(image, to) - start;
        // One step per pixel along the longer axis, so no pixel in between is skipped. If both
        // points land on the same pixel, count is 0, the loop does not run and the result is 0.
        const int count = int(std::max(std::abs(across.x), std::abs(across.y)));
        int largest = 0;
        Ogre::ColourValue previous = image.getColourAt(size_t(start.x), size_t(start.y), 0);
        for (int step = 1; step <= count; ++step)
        {
            const Ogre::Vector2 at = start + across * (float(step) / count);
            const Ogre::ColourValue colour = image.getColourAt(size_t(at.x), size_t(at.y), 0);
            for (int channel = 0; channel < 3; ++channel)
                largest = std::max(largest, int(std::lround(std::abs(colour.ptr()[channel] - previous.ptr()[channel]) * 255)));
            previous = colour;
        }
        return largest;
    }

    // Mean brightness of a square around a point given in fractions of the picture.
    static float brightness(const Ogre::Image& image, float fx, float fy)
    {
        // Samples 5 pixels each way, an 11 by 11 square of 121 pixels, each taken as the plain
        // mean of its red, green and blue.
        const int cx = int(fx * image.getWidth());
        const int cy = int(fy * image.getHeight());
        float sum = 0;
        int count = 0;
        for (int y = cy - 5; y <= cy + 5; ++y)
        {
            for (int x = cx - 5; x <= cx + 5; ++x)
            {
                const Ogre::ColourValue colour = image.getColourAt(x, y, 0);
                sum += (colour.r + colour.g + colour.b) / 3;
                ++count;
            }
        }
        return sum / count;
    }
};

} // namespace

TEST_F(DeferredRenderTest, WhereTheLightsFallTheFloorIsBrighterThanInTheDark)
{
    buildLitFloor();
    const Ogre::Image image = render("lit");
    // Points at y 0.1 stand for the floor's top under each light. The picture's centre is the
    // world origin, midway between the two lights.
    const float underPoint = brightnessAt(image, Ogre::Vector3(-6, 0.1f, 0));
    const float underSpot = brightnessAt(image, Ogre::Vector3(6, 0.1f, 0));
    const float between = brightness(image, 0.5f, 0.5f);
    // Each lit spot must beat the dark middle by 0.2 on the 0 to 1 scale.
    EXPECT_GT(underPoint, between + 0.2f) << underPoint << " " << between;
    EXPECT_GT(underSpot, between + 0.2f) << underSpot << " " << between;
    EXPECT_LT(between, 0.25f);
}

// From under a light outward across where its range ends, the floor darkens
// without an edge: no facet of the light's volume cuts its light, and the
// light is gone where its volume ends. The lights are dimmed so that their
// bright middles do not outdo the edges; the spotlight is wide, so that its
// range, not its cone, ends it on the floor. It also keeps its full light up to
// where the fade starts, the steepest fade a light can have: a few levels a
// pixel, where a cut edge is tens.
TEST_F(DeferredRenderTest, ALightEndsWithoutAnEdge)
{
    buildLitFloor();
    scene->getLight("point")->setDiffuseColour(0.5f, 0.5f, 0.5f);
    Ogre::Light* spot = scene->getLight("spot");
    spot->setSpotlightRange(Ogre::Degree(100), Ogre::Degree(120));
    spot->setAttenuation(6, 1, 0, 0);
    spot->setDiffuseColour(0.5f, 0.5f, 0.5f);
    const Ogre::Image image = render("light-edges");
    const Ogre::Vector3 underPoint(-6, 0.1f, 0);
    const Ogre::Vector3 underSpot(6, 0.1f, 0);
    // With range 6 from a height of 4, the spotlight reaches the floor top at 0.1 out to sqrt(36 -
    // 3.9²), about 4.56 from its foot. The point light, with range 4 from 1.4 above the floor,
    // reaches about 3.75. Every line here is longer than that, so each one crosses where its light
    // ends.
    const std::vector<std::pair<Ogre::Vector3, Ogre::Vector3>> lines = {
        {underPoint, underPoint + Ogre::Vector3(5, 0, 0)},   {underPoint, underPoint + Ogre::Vector3(-4.5f, 0, 0)},
        {underPoint, underPoint + Ogre::Vector3(0, 0, 5.5f)}, {underPoint, underPoint + Ogre::Vector3(3.5f, 0, -3.5f)},
        {underPoint, underPoint + Ogre::Vector3(2, 0, 4.5f)}, {underSpot, underSpot + Ogre::Vector3(-5, 0, 0)},
        {underSpot, underSpot + Ogre::Vector3(3.5f, 0, 3.5f)},
    };
    for (const auto& line : lines)
        EXPECT_LE(largestStep(image, line.first, line.second), 6) << line.first << " to " << line.second;
}

TEST_F(DeferredRenderTest, TheChainStartsWithTheLitSceneAndShowsOneViewAtATime)
{
    // At start, exactly these four compositors must be enabled, collected in the enum's order.
    std::vector<DeferredShadingSystem::Compositor> on;
    for (int compositor = 0; compositor < DeferredShadingSystem::COMPOSITOR_COUNT; ++compositor)
    {
        if (enabled(DeferredShadingSystem::Compositor(compositor)))
            on.push_back(DeferredShadingSystem::Compositor(compositor));
    }
    EXPECT_EQ(on, (std::vector<DeferredShadingSystem::Compositor>{
                      DeferredShadingSystem::GBUFFER_ASSEMBLER, DeferredShadingSystem::DEFERRED_PASS,
                      DeferredShadingSystem::NON_DEFERRED_PASS, DeferredShadingSystem::GAMMA_CORRECTION}));

    buildLitFloor();
    const float litMiddle = brightness(render("mode0"), 0.5f, 0.5f);
    // Mode 1 is set twice in a row to check that a repeat keeps its view on, and the run ends back
    // at 0. After each call, only the view that lies mode places after DEFERRED_PASS may be
    // enabled.
    for (int mode : {1, 1, 3, 2, 0})
    {
        deferred->setDisplayMode(mode);
        for (int view = 0; view < DeferredShadingSystem::DISPLAY_MODE_COUNT; ++view)
            EXPECT_EQ(enabled(DeferredShadingSystem::Compositor(DeferredShadingSystem::DEFERRED_PASS + view)),
                      view == mode)
                << mode;
    }
    // The albedo view shows the white floor where the lit scene is dark.
    deferred->setDisplayMode(1);
    EXPECT_GT(brightness(render("mode1"), 0.5f, 0.5f), litMiddle + 0.5f);
}

TEST_F(DeferredRenderTest, GammaSetBeforeTheFirstFrameShapesItAndEveryLaterOne)
{
    // Set before the floor or lights exist and before any frame, so the very first frame must
    // already use it.
    deferred->setGamma(0.5f);
    buildLitFloor();
    // The dark floor lies at the ambient 0.02: a gamma of 0.5 takes it to black, 2 lifts it.
    EXPECT_LT(brightness(render("gamma"), 0.5f, 0.5f), 0.01f);
    deferred->setGamma(2.0f);
    EXPECT_GT(brightness(render("gamma2"), 0.5f, 0.5f), 0.1f);
}

namespace deferred_render_test
{

// The post effects' full-screen quads a frame draws, by the material they copy.
class QuadCount : public Ogre::RenderObjectListener
{
public:
    // Called for every object drawn while registered. The name of the material that owns the
    // pass's technique picks out the post-effect quads.
    void notifyRenderSingleObject(Ogre::Renderable*, const Ogre::Pass* pass, const Ogre::AutoParamDataSource*,
                                  const Ogre::LightList*, bool) override
    {
        const std::string& material = pass->getParent()->getParent()->getName();
        const std::string::size_type quad = material.find("DeferredShading/");
        if (quad == std::string::npos)
            return;
        // A name such as "DeferredShading/FXAAWithGamma" leaves "FXAAWithGamma", which is kept
        // because it contains "Gamma". Quads of other materials are dropped, so the list holds
        // only gamma, FXAA and film grain quads, in drawing order.
        const std::string name = material.substr(quad + std::string("DeferredShading/").size());
        if (name.find("Gamma") != std::string::npos || name == "FXAA" || name == "FilmGrain")
            drawn.push_back(name);
    }

    // Names in the order the quads were drawn; the test clears it before each frame.
    std::vector<std::string> drawn;
};

} // namespace deferred_render_test

TEST_F(DeferredRenderTest, TheLastEffectBeforeTheGammaCorrectionAppliesTheGammaInItsStead)
{
    buildLitFloor();
    struct Case
    {
        bool fxaa;
        bool filmGrain;
        std::vector<std::string> drawn;
    };
    // In each case only the last enabled effect draws its WithGamma variant. The separate
    // GammaCorrection quad appears only when both effects are off.
    const Case cases[] = {
        {true, false, {"FXAAWithGamma"}},
        {true, true, {"FXAA", "FilmGrainWithGamma"}},
        {false, true, {"FilmGrainWithGamma"}},
        {false, false, {"GammaCorrection"}},
    };
    deferred_render_test::QuadCount quads;
    scene->addRenderObjectListener(&quads);
    for (const Case& effects : cases)
    {
        effects.fxaa ? deferred->enableFxaa() : deferred->disableFxaa();
        effects.filmGrain ? deferred->enableFilmGrain() : deferred->disableFilmGrain();
        quads.drawn.clear();
        // Drawn even while another test's window covers this one, which the
        // frame loop would skip.
        graphics->getRenderWindow()->update();
        EXPECT_EQ(quads.drawn, effects.drawn) << effects.fxaa << effects.filmGrain;
    }
    // Removed before the later frames and before quads, a local, goes out of scope, so the scene
    // keeps no pointer to it.
    scene->removeRenderObjectListener(&quads);

    // Applied by the edge smoothing, the gamma still takes the dark floor to
    // black or lifts it.
    deferred->enableFxaa();
    deferred->setGamma(0.5f);
    EXPECT_LT(brightness(render("fxaa-gamma"), 0.5f, 0.5f), 0.01f);
    deferred->setGamma(2.0f);
    EXPECT_GT(brightness(render("fxaa-gamma2"), 0.5f, 0.5f), 0.1f);
}

TEST_F(DeferredRenderTest, PostEffectListenersSetOnlyWhatTheProgramsDeclare)
{
    Ogre::MaterialManager& materials = Ogre::MaterialManager::getSingleton();
    Ogre::MaterialPtr fxaa = materials.getByName("DeferredShading/FXAA");
    Ogre::MaterialPtr gamma = materials.getByName("DeferredShading/GammaCorrection");
    Ogre::MaterialPtr ssao = materials.getByName("DeferredShading/SSAO");
    // Loading builds the techniques and passes whose fragment parameters the listeners write and
    // the test reads.
    for (const Ogre::MaterialPtr& material : {fxaa, gamma, ssao})
        material->load();

    deferred_shading::FxaaListener fxaaListener;
    // The three values must come back from fxaaParams in the same order.
    fxaaListener.setParams(0.25f, 0.125f, 1.0f);
    fxaaListener.notifyMaterialRender(0, fxaa);
    // The gamma material has no fxaaParams, so the listener must skip a constant that the program
    // does not declare rather than throw.
    EXPECT_NO_THROW(fxaaListener.notifyMaterialRender(0, gamma));
    const Ogre::GpuProgramParametersSharedPtr fxaaParameters =
        fxaa->getTechnique(0)->getPass(0)->getFragmentProgramParameters();
    const float* params =
        fxaaParameters->getFloatPointer(fxaaParameters->getConstantDefinition("fxaaParams").physicalIndex);
    EXPECT_EQ(Ogre::Vector3(params[0], params[1], params[2]), Ogre::Vector3(0.25f, 0.125f, 1.0f));

    buildLitFloor();
    deferred->enableSsao();
    // One frame with SSAO on sets up the SSAO compositor instance that the listener is built from.
    render("ssao");
    deferred_shading::SsaoListener ssaoListener(deferred->getCompositorInstance(DeferredShadingSystem::SSAO));
    const Ogre::GpuProgramParametersSharedPtr ssaoParameters =
        ssao->getTechnique(0)->getPass(0)->getFragmentProgramParameters();
    const float* far = ssaoParameters->getFloatPointer(ssaoParameters->getConstantDefinition("far").physicalIndex);
    // Pass id 7 must leave far at 0 while id 42 writes 50, so the listener acts only on pass id
    // 42.
    ssaoListener.notifyMaterialRender(7, ssao);
    EXPECT_EQ(*far, 0.0f);
    ssaoListener.notifyMaterialRender(42, ssao);
    EXPECT_EQ(*far, 50.0f);
}

TEST_F(DeferredRenderTest, EveryPostEffectRunsOnTheLitScene)
{
    buildLitFloor();
    deferred->enableSsao();
    deferred->enableDof();
    deferred->enableVolumetricFog();
    deferred->enableFxaa();
    deferred->enableFilmGrain();
    render("effects");
    const Ogre::Image image = render("effects");
    // Every compositor must have a supported technique, whether or not it is enabled.
    for (int compositor = 0; compositor < DeferredShadingSystem::COMPOSITOR_COUNT; ++compositor)
        EXPECT_TRUE(deferred->getCompositorInstance(DeferredShadingSystem::Compositor(compositor))
                        ->getTechnique()
                        ->isSupported(false))
            << DeferredShadingSystem::COMPOSITOR_NAMES[compositor];
    // The light must come through every effect: more than 1000 pixels must pass countLitPixels at
    // 0.3.
    EXPECT_GT(harness::countLitPixels(image, 0.3f), 1000u);
}

TEST_F(DeferredRenderTest, ALightWhoseMaterialTheDataLacksStaysDarkWithoutEndingTheFrame)
{
    buildLitFloor();
    scene->setShadowTechnique(Ogre::SHADOWTYPE_TEXTURE_ADDITIVE);
    scene->getLight("spot")->setCastShadows(true);
    // With this material gone, the shadow-casting spotlight cannot be drawn as usual. Frames must
    // still finish, twice, while the point light keeps lighting its area and the spot's area stays
    // dark.
    Ogre::MaterialManager::getSingleton().remove("LightGeometryShadow", Ogre::RGN_DEFAULT);

    // Declared outside the assertions so that the image assigned inside ASSERT_NO_THROW is still
    // usable by the checks after it.
    Ogre::Image image;
    ASSERT_NO_THROW(image = render("missing"));
    ASSERT_NO_THROW(image = render("missing"));
    EXPECT_GT(brightnessAt(image, Ogre::Vector3(-6, 0.1f, 0)), 0.5f);
    EXPECT_LT(brightnessAt(image, Ogre::Vector3(6, 0.1f, 0)), 0.1f);
}

TEST_F(DeferredRenderTest, AShadowCastingSpotlightStillLightsWhatItSees)
{
    buildLitFloor();
    scene->setShadowTechnique(Ogre::SHADOWTYPE_TEXTURE_ADDITIVE);
    // One 256 by 256 shadow texture with a single 16-bit float channel.
    scene->setShadowTextureSettings(256, 1, Ogre::PF_FLOAT16_R);
    scene->setShadowTextureCasterMaterial(Ogre::MaterialManager::getSingleton().getByName("ShadowCaster"));
    scene->getLight("spot")->setCastShadows(true);
    // A post that hides part of the floor from the spotlight.
    Ogre::SceneNode* post = scene->getRootSceneNode()->createChildSceneNode(Ogre::Vector3(6.6f, 1.5f, 0));
    post->attachObject(scene->createEntity("post", "cube.mesh"));
    post->setScale(0.3f, 1.5f, 0.3f);

    const Ogre::Image image = render("shadow");
    // x 5.7 lies on the side of the spotlight at x 6 away from the post at 6.6, so it is outside
    // the post's shadow and must stay lit above 0.5.
    EXPECT_GT(brightnessAt(image, Ogre::Vector3(5.7f, 0.1f, 0)), 0.5f);
}

TEST_F(DeferredRenderTest, AnAimedAtItemGlowsInTheDarkWhereAPlainOneDoesNot)
{
    buildLitFloor();
    // The cube at x -1.5 is 4.5 from the point light's x of -6, past its range of 4, so only the
    // custom value of 11 can make the other one glow.
    const std::vector<std::pair<float, float>> items = {{-1.5f, 0}, {1.5f, 11}}; // x, custom value
    for (const auto& item : items)
    {
        Ogre::Entity* entity = scene->createEntity("cube.mesh");
        // The first component of custom parameter 0 carries the value; it is 0 for the plain cube.
        entity->getSubEntity(0)->setCustomParameter(0, Ogre::Vector4(item.second, 0, 0, 0));
        Ogre::SceneNode* node = scene->getRootSceneNode()->createChildSceneNode(Ogre::Vector3(item.first, 0.6f, 0));
        node->attachObject(entity);
        node->setScale(0.5f, 0.5f, 0.5f);
    }
    const Ogre::Image image = render("custom");
    auto at = [&](float x) { return brightnessAt(image, Ogre::Vector3(x, 1.1f, 0)); };
    EXPECT_LT(at(-1.5f), 0.1f);
    EXPECT_GT(at(1.5f), at(-1.5f) + 0.3f);
}

class DeferredChainTest : public fixtures::RendererFixture
{
};

TEST_F(DeferredChainTest, ACompositorTheDataLacksFailsTheChainByNameAndLeavesNothingBehind)
{
    // With FilmGrain gone, the constructor must throw with that name and undo what it had
    // registered: compositor logic, custom passes and compositors on the viewport's chain.
    Ogre::CompositorManager::getSingleton().remove("FilmGrain", Ogre::RGN_DEFAULT);
    try
    {
        deferred_shading::DeferredShadingSystem system(
            camera->getViewport(),
            boost::shared_ptr<deferred_shading::MaterialGenerator::Impl>(
                new tolvek_deferred_shading::TolvekMaterialGeneratorImpl()),
            boost::shared_ptr<deferred_shading::PassPropertiesFactory>(
                new tolvek_deferred_shading::TolvekPassPropertiesFactory()));
        ADD_FAILURE() << "built without FilmGrain";
    }
    catch (const std::runtime_error& error)
    {
        EXPECT_STREQ(error.what(), "Couldn't add the compositor \"FilmGrain\"!");
    }
    Ogre::CompositorManager& compositors = Ogre::CompositorManager::getSingleton();
    EXPECT_FALSE(compositors.hasCompositorLogic("SSAOLogic"));
    EXPECT_FALSE(compositors.hasCustomCompositionPass("DeferredPass"));
    EXPECT_EQ(compositors.getCompositorChain(camera->getViewport())->getNumCompositors(), 0u);
    // A cube gives the next frame something to draw, and that frame must still succeed with the
    // emptied chain.
    scene->getRootSceneNode()->createChildSceneNode()->attachObject(scene->createEntity("cube.mesh"));
    EXPECT_TRUE(graphics->renderOneFrame());
}

TEST_F(DeferredRenderTest, ForwardPassesDrawOverTheLitFrameBehindDeferredSurfaces)
{
    buildLitFloor();
    Ogre::MaterialPtr red = Ogre::MaterialManager::getSingleton().create("forward_red", Ogre::RGN_DEFAULT);
    Ogre::Pass* pass = red->getTechnique(0)->getPass(0);
    pass->setLightingEnabled(false);
    // Source1 with a manual colour makes the pass output plain red, unlit, whatever its texture
    // holds.
    pass->createTextureUnitState()->setColourOperationEx(Ogre::LBX_SOURCE1, Ogre::LBS_MANUAL, Ogre::LBS_CURRENT,
                                                         Ogre::ColourValue::Red);
    const std::vector<Ogre::Vector3> places = {{0, 1, 0}, {3, -1, 0}}; // above the floor, under it
    for (const Ogre::Vector3& place : places)
    {
        Ogre::Entity* cube = scene->createEntity("cube.mesh");
        cube->setMaterial(red);
        scene->getRootSceneNode()->createChildSceneNode(place)->attachObject(cube);
    }
    const Ogre::Image image = render("forward");
    auto redAt = [&](const Ogre::Vector3& point) {
        const Ogre::Vector3 onScreen = camera->getProjectionMatrix() * (camera->getViewMatrix() * point);
        return image.getColourAt(size_t((onScreen.x + 1) / 2 * image.getWidth()),
                                 size_t((1 - onScreen.y) / 2 * image.getHeight()), 0);
    };
    // From the camera straight above, the point over the upper cube projects onto it and reads
    // red. The point over the lower cube is floor, which must hide that cube.
    EXPECT_GT(redAt(Ogre::Vector3(0, 2, 0)).r, 0.9f);
    EXPECT_LT(redAt(Ogre::Vector3(3, 0.1f, 0)).r, 0.1f);
}
