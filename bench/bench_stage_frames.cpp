// Frames of the game's own scenes at 1366 x 768 through the deferred chain
// with the game's default settings (depth of field and edge smoothing on,
// gamma 0.8, anisotropy 4 where the renderer takes it, texture shadows as the program sets them): the menu's background and the
// view from a stage's first spawn point, alone and with a statue clone close
// ahead (plain and highlighted), with what each pass costs.
// Needs a display (xvfb-run) and the game data beside the bench folder.
// With OMBRIX_BENCH_PICTURES=<folder> each scene's first frame is kept there
// as <scene>.png, to compare the look before and after a change.

#include <cstdio>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>
#include <boost/filesystem.hpp>
#include <boost/make_shared.hpp>
#include <Ogre.h>

#include "app/tolvek/MenuSceneLoader.h"
#include "bench/KeepPicture.h"
#include "bench/PassClock.h"
#include "bench/SetupFolder.h"
#include "engine/media/deferred_shading/DeferredShadingSystem.h"
#include "engine/media/game_shading/TolvekMaterialGeneratorImpl.h"
#include "engine/media/game_shading/TolvekPassProperties.h"
#include "engine/media/graphics/GraphicsSystem.h"
#include "engine/world/core/Core.h"
#include "engine/world/old_entities/EntitySystem.h"
#include "engine/world/old_entities/Object.h"
#include "engine/world/scenes/Scene.h"
#include "engine/world/scenes/SceneBuilder.h"
#include "engine/world/scenes/SceneFactory.h"
#include "game/characters/statue/CloneFigure.h"
#include "game/characters/statue/CloneParts.h"
#include "game/characters/statue/ObjectCloneFigure.h"
#include "game/ui/GraphicsOptionHandlers.h"
#include "game/rules/Stage.h"
#include "game/rules/StageBuilder.h"
#include "game/rules/StageFactory.h"

namespace
{

namespace fs = boost::filesystem;

const int WIDTH = 1366;
const int HEIGHT = 768;
const int SEED = 1234;
const int WARM_UP_FRAMES = 3;

fs::path dataFolder()
{
    return fs::canonical("/proc/self/exe").parent_path().parent_path() / "OmbrixData";
}

// The engine as the program starts it, with the deferred chain of a fresh
// settings file.
class Game
{
public:
    Game()
    {
        // Kept to the end of the process: the renderer logs until the engine's
        // own holder lets it go, after this bench.
        static Ogre::LogManager* logs = new Ogre::LogManager();
        logs->createLog("bench.log", true, false, true);
        engine->initialise("Ombrix", setup.string(), dataFolder().string());
        engine->addResourceFolder(dataFolder().string() + core::Core::RESOURCES_FOLDER);
        Ogre::ResourceGroupManager::getSingleton().addResourceLocation(OMBRIX_OGRE_SHADOW_VOLUME_FOLDER,
                                                                       "FileSystem", Ogre::RGN_INTERNAL);
        engine->initialiseResourceGroups();
        setUpScene();
        deferred = boost::make_shared<deferred_shading::DeferredShadingSystem>(
            camera()->getViewport(), boost::make_shared<tolvek_deferred_shading::TolvekMaterialGeneratorImpl>(),
            boost::make_shared<tolvek_deferred_shading::TolvekPassPropertiesFactory>());
        deferred->enableDof();
        deferred->enableFxaa();
        deferred->setFxaaParams(1.0f / 6, 1.0f / 12, 0.75f);
        // A fresh settings file's gamma.
        deferred->setGamma(0.8f);
    }

    ~Game()
    {
        deferred.reset();
    }

    void frame() { engine->getGraphicsSystem()->renderOneFrame(); }
    Ogre::Camera* camera() { return engine->getGraphicsSystem()->getCamera(); }
    Ogre::SceneManager* scene() { return engine->getSceneManager(); }

    void keepPicture(const std::string& name) { bench::keepPicture(engine->getGraphicsSystem()->getRenderWindow(), name); }

    const boost::shared_ptr<core::Core> engine = core::Core::getInstance();

private:
    void setUpScene()
    {
        Ogre::RenderWindow* window = engine->getGraphicsSystem()->getRenderWindow();
        window->resize(WIDTH, HEIGHT);
        window->windowMovedOrResized();
        Ogre::SceneManager* manager = scene();
        manager->setShadowTechnique(Ogre::SHADOWTYPE_TEXTURE_ADDITIVE_INTEGRATED);
        manager->setShadowTextureCasterMaterial(Ogre::MaterialManager::getSingleton().getByName("ShadowCaster"));
        manager->setShadowTextureCount(1);
        manager->setShadowFarDistance(20);
        manager->setShadowTextureConfig(0, 1024, 1024, Ogre::PF_FLOAT16_R, 0, 2);
        tolvek::applyAnisotropy(4);
        camera()->setNearClipDistance(0.01f);
        camera()->setFarClipDistance(25);
        camera()->setAutoAspectRatio(true);
    }

    bench::SetupFolder setup;
    boost::shared_ptr<deferred_shading::DeferredShadingSystem> deferred;
};

Game* running = nullptr;

Game& game()
{
    if (!running)
        running = new Game();
    return *running;
}

// The menu's background with its flickering spotlight, as the program shows it.
class MenuView
{
public:
    explicit MenuView(Game& game)
    {
        auto builder = boost::make_shared<scenes::SceneBuilder>(game.scene(), core::Core::DEFAULT, "");
        const boost::shared_ptr<parser::Node> entry = game.engine->getParseTreeFactory()
                                                          ->getTree(tolvek::MenuSceneLoader::SCENE_FILE)
                                                          ->getChild(tolvek::MenuSceneLoader::SCENE_ENTRY, true);
        loader = boost::make_shared<tolvek::MenuSceneLoader>(
            game.engine, boost::make_shared<scenes::SceneFactory>(game.scene()), builder->build(entry));
        loader->load();
    }
    ~MenuView() { loader->unload(); }

private:
    boost::shared_ptr<tolvek::MenuSceneLoader> loader;
};

// A stage seen from its first spawn point at eye height, as the stage pictures
// of the tests see it.
class StageView
{
public:
    StageView(Game& game, const std::string& name) : engine(game.engine)
    {
        auto sceneBuilder = boost::make_shared<scenes::SceneBuilder>(game.scene(), core::Core::DEFAULT, "");
        tolvek::StageBuilder builder(engine->getParseTreeFactory(), sceneBuilder);
        const boost::shared_ptr<tolvek::StageData> data =
            builder.build(engine->getParseTree(name + ".stage")->getChild("stage", true));
        tolvek::StageFactory factory(boost::make_shared<scenes::SceneFactory>(game.scene()),
                                     engine->getPhysicsSystem());
        stage = factory.create(data, SEED);
        const boost::shared_ptr<scenes::SpawnPoint> spawn = stage->getScene()->getSpawnPoint(0);
        const algebra::Vector3d eye = spawn->getPosition() + algebra::Vector3d(0, 0.7f, 0);
        const algebra::Vector3d ahead = spawn->getOrientation() * algebra::Vector3d(0, 0, 1);
        Ogre::Camera* camera = game.camera();
        camera->setPosition(eye.getX(), eye.getY(), eye.getZ());
        camera->lookAt(Ogre::Vector3(eye.getX() + ahead.getX(), eye.getY() - 0.1f, eye.getZ() + ahead.getZ()));
    }

    ~StageView()
    {
        stage->clear();
        old_entities::EntitySystem::getInstance()->destroyAllObjects();
    }

private:
    boost::shared_ptr<core::Core> engine;
    boost::shared_ptr<tolvek::Stage> stage;
};

// A statue clone as the game makes it, its rise over, standing the given
// distance ahead of the camera and filling much of the view; highlighted, it
// shows through walls as on the Statue's player's copy.
class CloneView
{
public:
    CloneView(Game& game, float distance, bool highlighted)
    {
        const Ogre::Vector3 eye = game.camera()->getDerivedPosition();
        Ogre::Vector3 ahead = game.camera()->getDerivedDirection();
        ahead.y = 0;
        ahead.normalise();
        const Ogre::Vector3 place = eye + ahead * distance - Ogre::Vector3(0, 0.7f, 0);
        clone = tolvek::buildStatueCloneEntity(algebra::Vector3d(place.x, place.y, place.z),
                                               algebra::Quaternion::IDENTITY, 3.0f, game.engine);
        auto figure = boost::dynamic_pointer_cast<tolvek::ObjectCloneFigure>(
            clone->getComponent<tolvek::CloneObjectComponent>()->getFigure());
        // Where its rise ends, at once.
        figure->getObject()->moveTo(algebra::Vector3d(place.x, place.y, place.z), -1.0f);
        if (highlighted)
            figure->showThroughWalls();
    }
    ~CloneView() { clone->uninitialise(); }

private:
    boost::shared_ptr<entities::Entity> clone;
};

std::unique_ptr<MenuView> menuView;
std::unique_ptr<StageView> stageView;
std::unique_ptr<CloneView> cloneView;

// Before the engine goes: the views' objects belong to it.
void hide()
{
    cloneView.reset();
    stageView.reset();
    menuView.reset();
}

const char* const SCENES[] = {"menu", "Factory", "Factory-clone", "Factory-clone-highlighted"};

// Scene 0 is the menu, scene 1 the stage Factory, 2 the same with a statue
// clone a unit ahead, 3 with that clone highlighted.
void show(Game& game, int scene)
{
    if (scene == 0)
        menuView.reset(new MenuView(game));
    else
        stageView.reset(new StageView(game, "Factory"));
    if (scene >= 2)
        cloneView.reset(new CloneView(game, 1.0f, scene == 3));
    // Programs, G-buffer materials and light volumes are made on the first
    // frames, and textures reach the driver as they are first drawn.
    for (int frame = 0; frame < WARM_UP_FRAMES; ++frame)
        game.frame();
    game.keepPicture(SCENES[scene]);
}

void BM_Frame(benchmark::State& state)
{
    Game& scene = game();
    show(scene, int(state.range(0)));
    for (auto _ : state)
        scene.frame();
    hide();
}

void BM_FramePasses(benchmark::State& state)
{
    Game& scene = game();
    show(scene, int(state.range(0)));
    bench::PassClock clock;
    clock.watch(scene.scene());
    for (auto _ : state)
    {
        clock.startFrame();
        scene.frame();
        clock.endFrame();
    }
    clock.unwatch(scene.scene());
    clock.report(state);
    hide();
}

} // namespace

// Real time, and the processor time of the whole process: most of a frame's
// work is the GL driver's, on its own threads.
BENCHMARK(BM_Frame)->ArgName("stage")->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_FramePasses)->ArgName("stage")->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime();

// The engine's singletons are not taken down at the end: their teardown after
// a stage fails in the heap at exit, which is no part of what is measured.
int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete running;
    std::fflush(nullptr);
    std::_Exit(0);
}
