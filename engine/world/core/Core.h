#pragma once

#include <string>

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/signals2/signal.hpp>
#include <OgreFrameListener.h>

#include "engine/core/utils/PointerMap.h"
#include "engine/core/utils/Singleton.h"

namespace Ogre
{
class SceneManager;
class SceneNode;
} // namespace Ogre

namespace audio
{
class Sound;
class SoundAttenuator;
class SoundSource;
class SoundSystem;
} // namespace audio

namespace events
{
class Event;
class EventHandler;
class EventSystem;
} // namespace events

namespace graphics
{
class GraphicsSystem;
}

namespace gui
{
class GuiSystem;
}

namespace input
{
class ButtonTranslator;
class InputHandler;
class InputSystem;
} // namespace input

namespace parser
{
class Node;
class ParseTreeExporter;
class ParseTreeFactory;
} // namespace parser

namespace physics
{
class CollisionTester;
class PhysicsSystem;
} // namespace physics

namespace utils
{
class ResourceFinder;
}

namespace core
{

class CoreState;

// The engine root: owns the renderer, physics, GUI and resource finder, keeps
// the named event, input and sound systems and the application states, and
// does the engine's work in every rendered frame. Main thread only, except
// getSoundSystemVolume, which the voice capture thread reads once start-up is
// over (the registries never change after it).
class Core : public utils::Singleton<Core>, public Ogre::FrameListener
{
public:
    // The systems and the state that always exist.
    static constexpr const char DEFAULT[] = "Default";
    static constexpr const char GUI_GROUP[] = "GUI";
    static constexpr const char RESOURCES_FOLDER[] = "/Resources/";
    // Seconds between two moves of the sound listener.
    static constexpr float LISTENER_PERIOD = 0.05f;

    // Builds nothing that can fail: the renderer waits for initialise.
    Core();
    ~Core() override;
    Core(const Core&) = delete;
    Core& operator=(const Core&) = delete;

    // Starts the engine in a fixed order; see Core.cpp.
    void initialise(const std::string& name, const std::string& setupFolder, const std::string& dataFolder);
    // Releases what initialise built, newest first, while the libraries under
    // it are still alive, so nothing of the renderer, GUI, input or sound is
    // left to static destruction. The program calls it after run and after
    // releasing its own objects that hold renderer or physics pieces. A later
    // initialise starts afresh.
    void shutdown();

    void addResourceGroup(const std::string& folder, const std::string& group);
    void addResourceFolder(const std::string& folder);
    void addFileSystemLocation(const std::string& folder);
    void addZipLocation(const std::string& file);
    void initialiseResourceGroups();

    // Renders frames until one of them asks to stop. An exception from a
    // handler or an event leaves the loop and reaches the caller.
    void run();
    bool frameStarted(const Ogre::FrameEvent& event) override;

    void addCoreState(boost::shared_ptr<CoreState> state);
    boost::shared_ptr<events::EventSystem> createEventSystem(const std::string& name);
    boost::shared_ptr<input::InputSystem> createInputSystem(const std::string& name);
    boost::shared_ptr<audio::SoundSystem> createSoundSystem(const std::string& name);

    void setCurrentState(const std::string& name);
    // "" before the first switch.
    std::string getCurrentStateName() const;

    void addEventHandler(boost::shared_ptr<events::EventHandler> handler, const std::string& systemName);
    void removeEventHandler(boost::shared_ptr<events::EventHandler> handler);
    void addEvent(boost::shared_ptr<events::Event> event, const std::string& systemName);
    void removeEvent(boost::shared_ptr<events::Event> event, const std::string& systemName);

    void addInputHandler(boost::shared_ptr<input::InputHandler> handler, const std::string& systemName);
    void removeInputHandler(boost::shared_ptr<input::InputHandler> handler);
    boost::shared_ptr<input::ButtonTranslator> createButtonTranslator() const;

    boost::shared_ptr<audio::Sound> getSound(const std::string& soundName, const std::string& systemName);
    boost::shared_ptr<audio::SoundSource> createSoundSource(const std::string& systemName);
    float getSoundSystemVolume(const std::string& systemName) const;
    void setSoundSystemVolume(float volume, const std::string& systemName);
    void addSoundAttenuator(boost::shared_ptr<audio::SoundAttenuator> attenuator, const std::string& systemName);
    void setMasterVolume(float volume);

    boost::shared_ptr<graphics::GraphicsSystem> getGraphicsSystem() const { return graphicsSystem; }
    boost::shared_ptr<physics::PhysicsSystem> getPhysicsSystem() const { return physicsSystem; }
    boost::shared_ptr<gui::GuiSystem> getGuiSystem() const { return guiSystem; }
    boost::shared_ptr<utils::ResourceFinder> getResourceFinder() const { return resourceFinder; }
    boost::shared_ptr<parser::ParseTreeFactory> getParseTreeFactory() const { return parseTreeFactory; }
    Ogre::SceneManager* getSceneManager() const;
    boost::shared_ptr<physics::CollisionTester> getCollisionTester() const;
    void destroySceneNode(Ogre::SceneNode* node);
    boost::shared_ptr<parser::Node> getParseTree(const std::string& fileName);

    // The slot runs once, as initialise's last step.
    boost::signals2::connection connectInitialised(const boost::function<void()>& slot);
    // The slot runs as a running engine's shutdown begins, while the scene and
    // the physics world still exist, so what holds pieces of them can let go.
    boost::signals2::connection connectShuttingDown(const boost::function<void()>& slot);

private:
    void startGui();
    void moveListeners();

    boost::shared_ptr<events::EventSystem> findEventSystem(const std::string& name) const;
    boost::shared_ptr<input::InputSystem> findInputSystem(const std::string& name) const;
    boost::shared_ptr<audio::SoundSystem> findSoundSystem(const std::string& name) const;

    boost::shared_ptr<utils::ResourceFinder> resourceFinder;
    boost::shared_ptr<graphics::GraphicsSystem> graphicsSystem;
    boost::shared_ptr<physics::PhysicsSystem> physicsSystem;
    boost::shared_ptr<gui::GuiSystem> guiSystem;
    utils::PointerMap<std::string, events::EventSystem> eventSystems;
    utils::PointerMap<std::string, input::InputSystem> inputSystems;
    utils::PointerMap<std::string, audio::SoundSystem> soundSystems;
    float listenerCountdown = LISTENER_PERIOD;
    utils::PointerMap<std::string, CoreState> coreStates;
    boost::shared_ptr<CoreState> currentState;
    boost::shared_ptr<parser::ParseTreeFactory> parseTreeFactory;
    boost::shared_ptr<parser::ParseTreeExporter> parseTreeExporter;
    boost::signals2::signal<void()> initialised;
    boost::signals2::signal<void()> shuttingDown;
};

} // namespace core
