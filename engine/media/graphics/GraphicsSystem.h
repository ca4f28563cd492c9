#pragma once

#include <string>

#include <boost/shared_ptr.hpp>

namespace Ogre
{
class Camera;
class FrameListener;
class RenderWindow;
class Root;
class SceneManager;
class SceneNode;
} // namespace Ogre

namespace boost_wrapper
{
class Timer;
}

namespace graphics
{

class GraphicsOptions;
class PostProcessingSystem;

// The renderer: its root, the one window, scene manager and camera, and the
// paced frame. Main thread only.
class GraphicsSystem
{
public:
    static const std::string RENDER_SYSTEM_NAME;
    static const std::string SCENE_MANAGER_TYPE;
    static const std::string CAMERA_NAME;

    // Starts the renderer from the plug-in list and saved configuration in
    // setupFolder; the first start picks a configuration of its own.
    GraphicsSystem(const std::string& name, const std::string& setupFolder);
    virtual ~GraphicsSystem();

    GraphicsSystem(const GraphicsSystem&) = delete;
    GraphicsSystem& operator=(const GraphicsSystem&) = delete;

    // False once a frame listener asked to stop.
    bool renderOneFrame();
    void freezeTime();
    void unfreezeTime();
    void addFrameListener(Ogre::FrameListener* listener);
    // Destroys the node's tree with everything attached to it; null is ignored.
    void destroySceneNode(Ogre::SceneNode* node);

    Ogre::SceneManager* getSceneManager() const { return sceneManager; }
    Ogre::RenderWindow* getRenderWindow() const { return renderWindow; }
    Ogre::Camera* getCamera() const { return camera; }
    boost::shared_ptr<GraphicsOptions> getOptions() const { return options; }
    boost::shared_ptr<PostProcessingSystem> getPostProcessingSystem() const { return postProcessing; }

private:
    void configure();
    void createCamera();

    boost::shared_ptr<Ogre::Root> root;
    boost::shared_ptr<GraphicsOptions> options;
    Ogre::SceneManager* sceneManager = nullptr;
    Ogre::RenderWindow* renderWindow = nullptr;
    boost::shared_ptr<PostProcessingSystem> postProcessing;
    Ogre::Camera* camera = nullptr;
    boost::shared_ptr<boost_wrapper::Timer> frameTimer;
    bool frozen = false;
};

} // namespace graphics
