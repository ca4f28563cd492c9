/*
 * Checks GraphicsSystem start-up and configuration persistence, frame timing with frozen time,
 * worker-thread setup, scene-node teardown and a rendered frame. Each test runs prepareRenderer
 * and starts a fresh system in its own setup folder. readFile and replaceInFile let a test edit
 * the setup.cfg written by a first start before a second start reads it. FrameRecorder is
 * registered as a frame listener; it captures the time each rendered frame reports and ends the
 * loop on request.
 */
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <boost/filesystem.hpp>
#include <gtest/gtest.h>
#include <Ogre.h>
#include <OgreWorkQueue.h>

#include "engine/media/graphics/GraphicsOptions.h"
#include "engine/media/graphics/GraphicsSystem.h"
#include "engine/media/graphics/VideoMode.h"
#include "harness/RenderHarness.h"

namespace
{

std::string readFile(const std::string& file)
{
    std::ifstream input(file);
    std::stringstream text;
    text << input.rdbuf();
    return text.str();
}

void replaceInFile(const std::string& file, const std::string& from, const std::string& to)
{
    std::string text = readFile(file);
    const std::size_t at = text.find(from);
    // An ASSERT in a void helper returns only from the helper; the failure is recorded and the
    // calling test goes on.
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
    // The temporary ofstream truncates the file and writes the whole edited text back.
    std::ofstream(file) << text;
}

// Records the time each frame hands to the listeners; can ask to stop.
class FrameRecorder : public Ogre::FrameListener
{
public:
    bool frameStarted(const Ogre::FrameEvent& event) override
    {
        times.push_back(event.timeSinceLastFrame);
        // Returning false from frameStarted ends the frame, and renderOneFrame then reports false.
        return keepRunning;
    }

    std::vector<float> times;
    bool keepRunning = true;
};

class GraphicsSystemTest : public ::testing::Test
{
protected:
    void SetUp() override { harness::prepareRenderer(); }

    harness::SetupFolder setup;
};

} // namespace

TEST_F(GraphicsSystemTest, FirstStartWritesTheSetupFileAndTheSecondRestoresIt)
{
    {
        // The first system lives in its own scope so that it is shut down before the file is read
        // and before the second system starts, since Ogre allows one Root at a time.
        graphics::GraphicsSystem graphics("Ombrix", setup.folder());
        const auto options = graphics.getOptions();
        // A first start with no setup.cfg uses these defaults: windowed, VSync on, no FSAA and a
        // video mode wider than 1000 pixels.
        EXPECT_EQ(options->getOption("Full Screen"), "No");
        EXPECT_EQ(options->getOption("VSync"), "Yes");
        EXPECT_EQ(options->getOption("FSAA"), "0");
        EXPECT_GT(graphics::video_mode::readWidth(options->getOption("Video Mode")), 1000);
    }
    const std::string saved = readFile(setup.file("setup.cfg"));
    EXPECT_NE(saved.find("Render System=OpenGL Rendering Subsystem"), std::string::npos) << saved;

    // A restored configuration is used as it stands: no default choice runs.
    replaceInFile(setup.file("setup.cfg"), "VSync=Yes", "VSync=No");
    graphics::GraphicsSystem graphics("Ombrix", setup.folder());
    EXPECT_EQ(graphics.getOptions()->getOption("VSync"), "No");
    EXPECT_EQ(graphics.getRenderWindow()->getName(), "Ombrix");
    EXPECT_EQ(graphics.getSceneManager()->getTypeName(), "OctreeSceneManager");

    Ogre::Camera* camera = graphics.getCamera();
    EXPECT_EQ(camera->getName(), "RenderCamera");
    EXPECT_FLOAT_EQ(camera->getNearClipDistance(), 0.1f);
    // In Ogre, a far clip distance of 0 means an infinite far plane.
    EXPECT_FLOAT_EQ(camera->getFarClipDistance(), 0);
    EXPECT_NEAR(camera->getFOVy().valueDegrees(), 65, 1e-4);
    Ogre::Viewport* viewport = camera->getViewport();
    // The aspect ratio follows the viewport's actual pixel size, not a fixed value.
    EXPECT_FLOAT_EQ(camera->getAspectRatio(),
                    float(viewport->getActualWidth()) / float(viewport->getActualHeight()));
    // The placeholder mesh makes a valid entity.
    EXPECT_NO_THROW(graphics.getSceneManager()->createEntity("none"));
}

TEST_F(GraphicsSystemTest, WithoutTheOpenGLRenderSystemNothingStarts)
{
    // With only Plugin_OctreeSceneManager named for this folder, no render system is available.
    harness::SetupFolder withoutOpenGL({"Plugin_OctreeSceneManager"});
    try
    {
        graphics::GraphicsSystem graphics("Ombrix", withoutOpenGL.folder());
        ADD_FAILURE() << "started without a render system";
    }
    catch (const std::runtime_error& error)
    {
        EXPECT_STREQ(error.what(), "Couldn't find a valid render system!");
    }
    // The failed start leaves no setup.cfg behind.
    EXPECT_FALSE(boost::filesystem::exists(withoutOpenGL.file("setup.cfg")));
}

TEST_F(GraphicsSystemTest, FrozenFramesPassNoTimeAndAListenerCanStopTheLoop)
{
    graphics::GraphicsSystem graphics("Ombrix", setup.folder());
    FrameRecorder recorder;
    graphics.addFrameListener(&recorder);

    ASSERT_TRUE(graphics.renderOneFrame());
    // While time is frozen, a frame reports zero elapsed time to listeners; unfreezing brings
    // measured times back.
    graphics.freezeTime();
    ASSERT_TRUE(graphics.renderOneFrame());
    graphics.unfreezeTime();
    ASSERT_TRUE(graphics.renderOneFrame());
    // Marking the window inactive switches the next frame to the slower pace.
    graphics.getRenderWindow()->setActive(false);
    ASSERT_TRUE(graphics.renderOneFrame());
    recorder.keepRunning = false;
    // The fifth frame still reaches the listener, which records its time before the false return
    // stops the loop, hence five recorded times.
    EXPECT_FALSE(graphics.renderOneFrame());

    ASSERT_EQ(recorder.times.size(), 5u);
    // An active window's frame sleeps at least 8 ms, an inactive one's 16, and the sleep is measured.
    // The pace is chosen before the frame's window messages, which may hand the focus back.
    EXPECT_GE(recorder.times[0], 0.008f);
    // Frozen time is exactly zero, so an exact comparison is used.
    EXPECT_EQ(recorder.times[1], 0.0f);
    EXPECT_GE(recorder.times[2], 0.008f);
    EXPECT_GE(recorder.times[3], 0.016f);
}

// The engine's work queue may lose a worker that has not yet gone to sleep when
// the queue shuts down, and the root's deletion then waits for it for good: a
// window closed soon after it opened hung its program on a loaded machine.
TEST_F(GraphicsSystemTest, AWindowClosedAtOnceWaitsForNoWorkerThread)
{
    graphics::GraphicsSystem graphics("Ombrix", setup.folder());
    // dynamic_cast yields null if the root's work queue is not a DefaultWorkQueueBase, which the
    // ASSERT then reports.
    auto* queue = dynamic_cast<Ogre::DefaultWorkQueueBase*>(Ogre::Root::getSingleton().getWorkQueue());
    ASSERT_NE(queue, nullptr);
    EXPECT_EQ(queue->getWorkerThreadCount(), 0u);
}

TEST_F(GraphicsSystemTest, DestroySceneNodeTearsDownTheWholeTree)
{
    graphics::GraphicsSystem graphics("Ombrix", setup.folder());
    Ogre::SceneManager* scene = graphics.getSceneManager();
    Ogre::SceneNode* node = scene->getRootSceneNode()->createChildSceneNode("parent");
    node->attachObject(scene->createEntity("entity", "none"));
    Ogre::SceneNode* child = node->createChildSceneNode("child");
    child->attachObject(scene->createLight("light"));
    child->createChildSceneNode("grandchild")->attachObject(scene->createEntity("deep", "none"));

    // A null node is accepted and does nothing.
    graphics.destroySceneNode(nullptr);
    // Destroying the parent removes every descendant node and every object attached anywhere
    // beneath it.
    graphics.destroySceneNode(node);

    EXPECT_FALSE(scene->hasEntity("entity"));
    EXPECT_FALSE(scene->hasEntity("deep"));
    EXPECT_FALSE(scene->hasLight("light"));
    EXPECT_FALSE(scene->hasSceneNode("parent"));
    EXPECT_FALSE(scene->hasSceneNode("child"));
    EXPECT_FALSE(scene->hasSceneNode("grandchild"));
    EXPECT_EQ(scene->getRootSceneNode()->numChildren(), 0u);
}

TEST_F(GraphicsSystemTest, ALitSceneDrawsWhatTheDarkSceneDoesNot)
{
    graphics::GraphicsSystem graphics("Ombrix", setup.folder());
    Ogre::ResourceGroupManager& resources = Ogre::ResourceGroupManager::getSingleton();
    // cube.mesh lives in the game data's Meshes folder, which must be registered and initialised
    // before createEntity can find it.
    resources.addResourceLocation(harness::gameDataFolder() + "/Resources/Meshes", "FileSystem");
    resources.initialiseAllResourceGroups();

    Ogre::SceneManager* scene = graphics.getSceneManager();
    // With black ambient light and no light source, the BaseWhite cube contributes no lit pixels
    // to the dark frame.
    scene->setAmbientLight(Ogre::ColourValue::Black);
    Ogre::Camera* camera = graphics.getCamera();
    // The camera sits at z = 5 and looks down -z, Ogre's default facing, toward the cube at the
    // origin.
    Ogre::SceneNode* cameraNode = scene->getRootSceneNode()->createChildSceneNode(Ogre::Vector3(0, 0, 5));
    cameraNode->attachObject(camera);
    Ogre::Entity* cube = scene->createEntity("cube", "cube.mesh");
    cube->setMaterialName("BaseWhite");
    scene->getRootSceneNode()->createChildSceneNode()->attachObject(cube);

    const std::string dark = setup.file("dark.png");
    ASSERT_TRUE(graphics.renderOneFrame());
    harness::writeWindowToPng(graphics.getRenderWindow(), dark);

    Ogre::Light* light = scene->createLight();
    light->setDiffuseColour(Ogre::ColourValue::White);
    // A new light is a point light by default; placed at z = 4 between camera and cube, it lights
    // the face in view.
    scene->getRootSceneNode()->createChildSceneNode(Ogre::Vector3(0, 0, 4))->attachObject(light);
    const std::string lit = setup.file("lit.png");
    ASSERT_TRUE(graphics.renderOneFrame());
    harness::writeWindowToPng(graphics.getRenderWindow(), lit);

    // Zero lit pixels in the dark frame and over 1000 in the lit one show that the light alone
    // makes the cube visible.
    EXPECT_EQ(harness::countLitPixels(harness::loadPng(dark)), 0u);
    EXPECT_GT(harness::countLitPixels(harness::loadPng(lit)), 1000u);
}
