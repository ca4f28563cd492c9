// Frame time of a small lit scene at 640 x 360, with the deferred chain and
// with the renderer's own forward drawing and lighting, in one run, and what
// each pass of the chain costs. Needs a display (xvfb-run) and the game data
// the build assembles beside the bench folder. With
// OMBRIX_BENCH_PICTURES=<folder> the first frame of each way is kept there as
// deferred.png and forward.png.

#include <memory>
#include <string>

#include <benchmark/benchmark.h>
#include <boost/filesystem.hpp>
#include <Ogre.h>

#include "bench/KeepPicture.h"
#include "bench/PassClock.h"
#include "bench/SetupFolder.h"
#include "engine/media/deferred_shading/DeferredShadingSystem.h"
#include "engine/media/game_shading/TolvekMaterialGeneratorImpl.h"
#include "engine/media/game_shading/TolvekPassProperties.h"
#include "engine/media/graphics/GraphicsSystem.h"

namespace
{

namespace fs = boost::filesystem;

class Stage
{
public:
    Stage()
    {
        // The renderer's log stays off the console and the disk.
        logs.createLog("bench.log", true, false, true);
        graphics.reset(new graphics::GraphicsSystem("Ombrix", setup.string()));
        addResources(fs::canonical("/proc/self/exe").parent_path().parent_path() / "OmbrixData" / "Resources");
        // The renderer resizes its own top-level window only in what it
        // draws: asking the X server for the window's size again would undo it.
        graphics->getRenderWindow()->resize(640, 360);
        buildScene();
    }

    ~Stage()
    {
        graphics.reset();
    }

    void frame() { Ogre::Root::getSingleton().renderOneFrame(); }
    graphics::GraphicsSystem& system() { return *graphics; }

private:
    static void addResources(const fs::path& resources)
    {
        Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
        groups.addResourceLocation(resources.string(), "FileSystem");
        groups.addResourceLocation(OMBRIX_OGRE_SHADOW_VOLUME_FOLDER, "FileSystem", Ogre::RGN_INTERNAL);
        for (const auto& entry : fs::recursive_directory_iterator(resources))
        {
            if (fs::is_directory(entry.path()))
                groups.addResourceLocation(entry.path().string(), "FileSystem");
        }
        groups.initialiseAllResourceGroups();
    }

    void buildScene()
    {
        Ogre::SceneManager* scene = graphics->getSceneManager();
        scene->setAmbientLight(Ogre::ColourValue(0.02f, 0.02f, 0.02f));
        // The forward drawing lights the floor at its vertices: a cell of the
        // grid is about 8 pixels wide, so that its light falls as finely as
        // the chain's, which lights every pixel.
        Ogre::MeshManager::getSingleton().createPlane(FLOOR_MESH, Ogre::RGN_DEFAULT, Ogre::Plane(Ogre::Vector3::UNIT_Y, 0),
                                                      24, 16, 96, 64, true, 1, 1, 1, Ogre::Vector3::UNIT_Z);
        Ogre::Entity* floor = scene->createEntity("floor", FLOOR_MESH);
        floor->setMaterialName("cube_mat");
        scene->getRootSceneNode()->createChildSceneNode(Ogre::Vector3(0, 0.1f, 0))->attachObject(floor);
        Ogre::Light* point = scene->createLight("point");
        point->setAttenuation(4, 1, 0, 0.2f);
        scene->getRootSceneNode()->createChildSceneNode(Ogre::Vector3(-6, 1.5f, 0))->attachObject(point);
        Ogre::Light* spot = scene->createLight("spot");
        spot->setType(Ogre::Light::LT_SPOTLIGHT);
        spot->setAttenuation(10, 1, 0, 0);
        spot->setSpotlightRange(Ogre::Degree(20), Ogre::Degree(40));
        scene->getRootSceneNode()->createChildSceneNode(Ogre::Vector3(6, 4, 0))->attachObject(spot);
        spot->setDirection(Ogre::Vector3::NEGATIVE_UNIT_Y);

        Ogre::Camera* camera = graphics->getCamera();
        camera->setFarClipDistance(50);
        camera->setAspectRatio(640.0f / 360.0f);
        Ogre::SceneNode* eye = scene->getRootSceneNode()->createChildSceneNode(Ogre::Vector3(0, 14, 0.01f));
        eye->attachObject(camera);
        eye->lookAt(Ogre::Vector3::ZERO, Ogre::Node::TS_WORLD);
    }

    static constexpr const char* FLOOR_MESH = "bench_floor";

    bench::SetupFolder setup;
    Ogre::LogManager logs;
    boost::shared_ptr<graphics::GraphicsSystem> graphics;
};

Stage& stage()
{
    static Stage instance;
    return instance;
}

std::unique_ptr<deferred_shading::DeferredShadingSystem> deferredChain(Stage& scene)
{
    return std::unique_ptr<deferred_shading::DeferredShadingSystem>(new deferred_shading::DeferredShadingSystem(
        scene.system().getCamera()->getViewport(),
        boost::shared_ptr<deferred_shading::MaterialGenerator::Impl>(
            new tolvek_deferred_shading::TolvekMaterialGeneratorImpl()),
        boost::shared_ptr<deferred_shading::PassPropertiesFactory>(
            new tolvek_deferred_shading::TolvekPassPropertiesFactory())));
}

void BM_FrameDeferred(benchmark::State& state)
{
    Stage& scene = stage();
    std::unique_ptr<deferred_shading::DeferredShadingSystem> deferred = deferredChain(scene);
    scene.frame(); // programs and light volumes are made on the first frame
    bench::keepPicture(scene.system().getRenderWindow(), "deferred");
    for (auto _ : state)
        scene.frame();
}

// The passes of the game's default settings: depth of field and edge
// smoothing on. Registered last: it leaves the game's shadows on the scene.
void BM_FramePasses(benchmark::State& state)
{
    Stage& scene = stage();
    // The game's shadows: one texture, rendered by the deferred lights.
    Ogre::SceneManager* manager = scene.system().getSceneManager();
    manager->setShadowTechnique(Ogre::SHADOWTYPE_TEXTURE_ADDITIVE_INTEGRATED);
    manager->setShadowTextureCasterMaterial(Ogre::MaterialManager::getSingleton().getByName("ShadowCaster"));
    manager->setShadowTextureCount(1);
    manager->setShadowTextureConfig(0, 1024, 1024, Ogre::PF_FLOAT16_R, 0, 2);
    manager->setShadowFarDistance(20);
    std::unique_ptr<deferred_shading::DeferredShadingSystem> deferred = deferredChain(scene);
    deferred->enableDof();
    deferred->enableFxaa();
    scene.frame();
    bench::PassClock clock;
    clock.watch(scene.system().getSceneManager());
    for (auto _ : state)
    {
        clock.startFrame();
        scene.frame();
        clock.endFrame();
    }
    clock.unwatch(scene.system().getSceneManager());
    clock.report(state);
}

void BM_FrameForward(benchmark::State& state)
{
    Stage& scene = stage();
    scene.frame();
    bench::keepPicture(scene.system().getRenderWindow(), "forward");
    for (auto _ : state)
        scene.frame();
}

} // namespace

// Real time: most of a frame's work is the GL driver's, on its own threads,
// which this thread's CPU time leaves out.
BENCHMARK(BM_FrameForward)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FrameDeferred)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FramePasses)->Unit(benchmark::kMillisecond)->UseRealTime();
