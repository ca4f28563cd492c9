/*
 * Starts the renderer and runs its frame loop. The constructor builds the root from files in the
 * setup folder, configures the render system from saved settings or chooses one, opens the window,
 * then creates the scene manager, camera, options, post-processing and mesh instance system in
 * that order, since each later part uses an earlier one. renderOneFrame sleeps, measures elapsed
 * time, pumps window messages and renders, passing zero time while frozen. destroySceneNode
 * removes a node with everything attached below it and unloads resources no longer referenced.
 */
#include "engine/media/graphics/GraphicsSystem.h"

#include <algorithm>
#include <stdexcept>

#include <Bites/OgreWindowEventUtilities.h>
#include <Ogre.h>
#include <OgreWorkQueue.h>

#include "engine/core/boost_wrapper/Sleep.h"
#include "engine/core/boost_wrapper/Timer.h"
#include "engine/media/graphics/GraphicsOptions.h"
#include "engine/media/graphics/MeshInstanceSystem.h"
#include "engine/media/graphics/PostProcessingSystem.h"
#include "engine/media/graphics/VideoMode.h"

namespace graphics
{

const std::string GraphicsSystem::RENDER_SYSTEM_NAME = "OpenGL Rendering Subsystem";
const std::string GraphicsSystem::SCENE_MANAGER_TYPE = "OctreeSceneManager";
const std::string GraphicsSystem::CAMERA_NAME = "RenderCamera";

namespace
{

// Milliseconds slept before each frame; the sleep alone limits an active window to about 120
// frames a second (1000 / 8.33) and an inactive one to about 60.
const float ACTIVE_FRAME_SLEEP = 8.333333f;
const float INACTIVE_FRAME_SLEEP = 16.666666f;
const std::string RENDERING_DEVICE = "Rendering Device";

// The root is made with OGRE_NEW, so the shared pointer must release it with OGRE_DELETE.
void deleteRoot(Ogre::Root* root)
{
    OGRE_DELETE root;
}

bool hasOption(Ogre::RenderSystem* renderSystem, const std::string& name)
{
    return renderSystem->getConfigOptions().count(name) > 0;
}

// Options the render system lacks (OpenGL has no "VSync Interval") are skipped.
void setOptionIfPresent(Ogre::RenderSystem* renderSystem, const std::string& name, const std::string& value)
{
    if (hasOption(renderSystem, name))
        renderSystem->setConfigOption(name, value);
}

// A first start runs windowed with vertical sync in the first 32-bit mode wider
// than 1000 pixels of the one render system we draw with.
bool acceptRenderSystem(Ogre::Root& root, Ogre::RenderSystem* renderSystem)
{
    // Every other render system is refused, so only this one can be chosen.
    if (renderSystem->getName() != GraphicsSystem::RENDER_SYSTEM_NAME)
        return false;
    const Ogre::ConfigOptionMap& options = renderSystem->getConfigOptions();
    const auto videoMode = options.find(GraphicsOptions::VIDEO_MODE);
    const std::string mode = video_mode::chooseDefault(
        videoMode == options.end() ? Ogre::StringVector() : videoMode->second.possibleValues);
    // The options are set before setRenderSystem and then saved, so the next start finds them
    // through restoreConfig.
    renderSystem->setConfigOption(GraphicsOptions::VIDEO_MODE, mode);
    renderSystem->setConfigOption(GraphicsOptions::FULL_SCREEN, "No");
    renderSystem->setConfigOption(GraphicsOptions::VSYNC, "Yes");
    setOptionIfPresent(renderSystem, "VSync Interval", "1");
    setOptionIfPresent(renderSystem, "FSAA", "0");
    root.setRenderSystem(renderSystem);
    root.saveConfig();
    return true;
}

void chooseRenderSystem(Ogre::Root& root)
{
    for (Ogre::RenderSystem* renderSystem : root.getAvailableRenderers())
    {
        if (acceptRenderSystem(root, renderSystem))
            return;
    }
    // Reached only when no available renderer has the required name.
    throw std::runtime_error("Couldn't find a valid render system!");
}

void ensureRenderingDevice(Ogre::Root& root)
{
    Ogre::RenderSystem* renderSystem = root.getRenderSystem();
    const Ogre::ConfigOptionMap& options = renderSystem->getConfigOptions();
    const auto device = options.find(RENDERING_DEVICE);
    // A render system without this option, or with no devices listed, is left alone.
    if (device == options.end() || device->second.possibleValues.empty())
        return;
    const Ogre::StringVector& devices = device->second.possibleValues;
    if (std::find(devices.begin(), devices.end(), device->second.currentValue) != devices.end())
        return;
    // A saved device that is not in the offered list is replaced by the first offered one.
    renderSystem->setConfigOption(RENDERING_DEVICE, devices.front());
    root.saveConfig();
}

// Nothing of ours queues background work, and the engine's queue can lose a
// worker on shutdown: one that has not gone to sleep yet when told to stop
// sleeps on for good, and deleting the root waits for it forever (seen when a
// window closes soon after it opened on a loaded machine). Without workers
// there is nothing to wait for.
void runWithoutWorkerThreads(Ogre::Root& root)
{
    // A work queue of another type is left as it is.
    if (auto* queue = dynamic_cast<Ogre::DefaultWorkQueueBase*>(root.getWorkQueue()))
        queue->setWorkerThreadCount(0);
}

void destroyAttachedObjects(Ogre::SceneNode* node)
{
    Ogre::SceneManager* sceneManager = node->getCreator();
    // Index 0 is read each time because destroying an object detaches it and shifts the rest down.
    while (node->numAttachedObjects() > 0)
        sceneManager->destroyMovableObject(node->getAttachedObject(0));
    for (Ogre::Node* child : node->getChildren())
        destroyAttachedObjects(static_cast<Ogre::SceneNode*>(child));
}

} // namespace

GraphicsSystem::GraphicsSystem(const std::string& name, const std::string& setupFolder)
    : root(OGRE_NEW Ogre::Root(setupFolder + "/plugins.cfg", setupFolder + "/setup.cfg", setupFolder + "/setup.log"),
           deleteRoot)
{
    // Must precede initialise, which needs a render system.
    configure();
    // Set before initialise, which starts the work queue, so no worker is ever started.
    runWithoutWorkerThreads(*root);
    renderWindow = root->initialise(true, name);
    // Keeps the window rendering when it loses focus.
    renderWindow->setDeactivateOnFocusChange(false);
    // The message pump only serves windows it knows.
    OgreBites::WindowEventUtilities::_addRenderWindow(renderWindow);
    sceneManager = root->createSceneManager(SCENE_MANAGER_TYPE, "");
    createCamera();
    options.reset(new GraphicsOptions(root, renderWindow));
    // Needs the camera's viewport, so it follows createCamera.
    postProcessing.reset(new PostProcessingSystem(camera->getViewport()));
    MeshInstanceSystem::getInstance()->initialise(sceneManager);
    frameTimer.reset(new boost_wrapper::Timer());
    // Restarted last so the first frame's time is counted from the end of construction.
    frameTimer->restart();
}

GraphicsSystem::~GraphicsSystem()
{
    if (renderWindow)
        OgreBites::WindowEventUtilities::_removeRenderWindow(renderWindow);
}

void GraphicsSystem::configure()
{
    // A saved configuration is used as is; only without one is a render system chosen and a device
    // checked.
    if (root->restoreConfig())
        return;
    if (!root->getRenderSystem())
        chooseRenderSystem(*root);
    ensureRenderingDevice(*root);
}

void GraphicsSystem::createCamera()
{
    camera = sceneManager->createCamera(CAMERA_NAME);
    // One viewport covering the whole window, at z-order 0.
    Ogre::Viewport* viewport = renderWindow->addViewport(camera, 0, 0, 0, 1, 1);
    camera->setNearClipDistance(0.1f);
    // A far clip distance of 0 means an infinite far plane in Ogre.
    camera->setFarClipDistance(0);
    // Uses the viewport's actual pixel size, e.g. 1920 by 1080 gives about 1.78.
    camera->setAspectRatio(static_cast<float>(viewport->getActualWidth()) /
                           static_cast<float>(viewport->getActualHeight()));
    camera->setFOVy(Ogre::Radian(65 * Ogre::Math::fDeg2Rad));
}

bool GraphicsSystem::renderOneFrame()
{
    // The sleep comes before the timer is read, so dt includes it.
    boost_wrapper::sleep(renderWindow->isActive() ? ACTIVE_FRAME_SLEEP : INACTIVE_FRAME_SLEEP,
                         boost_wrapper::MILLISECONDS);
    float dt = frameTimer->elapsed(boost_wrapper::SECONDS);
    frameTimer->restart();
    OgreBites::WindowEventUtilities::messagePump();
    if (frozen)
    {
        // Clearing the event times keeps the pause out of Ogre's averaged frame times, and dt 0
        // means listeners see no time pass.
        root->clearEventTimes();
        dt = 0;
    }
    // False when a frame listener asks rendering to stop.
    return root->renderOneFrame(dt);
}

void GraphicsSystem::freezeTime()
{
    frozen = true;
}

void GraphicsSystem::unfreezeTime()
{
    frozen = false;
}

void GraphicsSystem::addFrameListener(Ogre::FrameListener* listener)
{
    root->addFrameListener(listener);
}

void GraphicsSystem::destroySceneNode(Ogre::SceneNode* node)
{
    if (!node)
        return;
    // Objects are destroyed before the nodes, since removeAndDestroyAllChildren only destroys
    // nodes and would leave their objects behind.
    destroyAttachedObjects(node);
    node->removeAndDestroyAllChildren();
    if (Ogre::SceneNode* parent = node->getParentSceneNode())
        parent->removeChild(node);
    // Callers drop the node with its entity; leaving it in the scene manager would pile up empty nodes.
    node->getCreator()->destroySceneNode(node);
    // Unloads meshes, materials, textures and GPU programs that nothing references any more after
    // the removal.
    Ogre::MeshManager::getSingleton().unloadUnreferencedResources();
    Ogre::MaterialManager::getSingleton().unloadUnreferencedResources();
    Ogre::TextureManager::getSingleton().unloadUnreferencedResources();
    Ogre::GpuProgramManager::getSingleton().unloadUnreferencedResources();
}

} // namespace graphics
