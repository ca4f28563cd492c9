/*
 * Core is the engine's root object. initialise builds the renderer, the GUI and the default event,
 * input and sound systems and state; after that, the renderer's frame callbacks drive each frame
 * through frameStarted. Systems and states live in registries keyed by name, and the current
 * CoreState names which input and sound systems run and which event systems are updated.
 * setCurrentState pauses every non-default input and sound system and resumes the ones the state
 * names. shutdown fires shuttingDown and then releases the parts, the sound systems first
 * silenced.
 */
#include "engine/world/core/Core.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include <boost/algorithm/string/predicate.hpp>
#include <boost/filesystem.hpp>
#include <boost/make_shared.hpp>
#include <MyGUI_OgrePlatform.h>
#include <Ogre.h>

#include "engine/core/algebra/Vector3d.h"
#include "engine/core/events/EventSystem.h"
#include "engine/core/parser/ParseTreeExporter.h"
#include "engine/core/parser/ParseTreeFactory.h"
#include "engine/core/utils/ResourceFinder.h"
#include "engine/media/audio/SoundSystem.h"
#include "engine/media/graphics/GraphicsOptions.h"
#include "engine/media/graphics/GraphicsSystem.h"
#include "engine/media/graphics/MeshInstanceSystem.h"
#include "engine/media/gui/GuiSystem.h"
#include "engine/media/input/ButtonTranslator.h"
#include "engine/media/input/InputSystem.h"
#include "engine/world/core/CoreState.h"
#include "engine/world/core/InputParameters.h"
#include "engine/world/core/OgreParserStreamFactory.h"
#include "engine/world/physics/PhysicsSystem.h"

namespace core
{

namespace
{

namespace fs = boost::filesystem;

// Kind names used in duplicate-name errors, such as "EventSystem named X already exists".
const std::string CORE_STATE = "CoreState";
const std::string EVENT_SYSTEM = "EventSystem";
const std::string INPUT_SYSTEM = "InputSystem";
const std::string SOUND_SYSTEM = "SoundSystem";

// Prefixes of lookup errors; find appends the missing name.
const std::string NO_CORE_STATE = "Couldn't find a CoreState called ";
const std::string NO_EVENT_SYSTEM = "Couldn't find an EventSystem called ";
const std::string NO_INPUT_SYSTEM = "Couldn't find an InputSystem called ";
const std::string NO_SOUND_SYSTEM = "Couldn't find a SoundSystem called ";
// The listener update has always worded it this way.
const std::string NO_LISTENER_SOUND_SYSTEM = "Couldn't find an SoundSystem called ";

const std::string FILE_SYSTEM = "FileSystem";
const std::string ZIP = "Zip";
const std::string ZIP_EXTENSION = ".zip";

// Callers never get null: a missing name throws std::runtime_error built from the prefix and the
// name.
template <class T>
boost::shared_ptr<T> find(const utils::PointerMap<std::string, T>& registry, const std::string& name,
                          const std::string& missing)
{
    boost::shared_ptr<T> found = registry.get(name);
    if (!found)
        throw std::runtime_error(missing + name);
    return found;
}

// A second registration under the same name throws, so a create never replaces a live system or
// state.
template <class T>
void checkFree(const utils::PointerMap<std::string, T>& registry, const std::string& kind, const std::string& name)
{
    if (registry.get(name))
        throw std::runtime_error(kind + " named " + name + " already exists");
}

// A state may name a system twice; it still runs once per frame.
std::vector<std::string> distinct(const std::list<std::string>& names)
{
    // Keeps the order of first occurrence: "a", "b", "a" gives "a", "b".
    std::vector<std::string> result;
    for (const std::string& name : names)
    {
        if (std::find(result.begin(), result.end(), name) == result.end())
            result.push_back(name);
    }
    return result;
}

algebra::Vector3d toVector3d(const Ogre::Vector3& vector)
{
    return algebra::Vector3d(vector.x, vector.y, vector.z);
}

// Folders go in as file-system locations, ".zip" files as zip archives, depth
// first; other files are found through their folder. Links are not followed.
template <class AddFolder, class AddZip>
void addTree(const fs::path& root, AddFolder addFolder, AddZip addZip)
{
    // The root folder itself is added before anything inside it.
    addFolder(root.string());
    for (fs::recursive_directory_iterator entry(root), end; entry != end; ++entry)
    {
        const fs::path& path = entry->path();
        if (fs::is_directory(entry->symlink_status()))
            addFolder(path.string());
        else if (boost::algorithm::ends_with(path.string(), ZIP_EXTENSION))
            addZip(path.string());
    }
}

// The physics world is the one engine object made before the root; both exist
// before the program's entry runs. Nothing here can fail but memory.
boost::shared_ptr<Core> createAtStart()
{
    // Called for its side effect: the physics instance exists before Core::getInstance runs.
    physics::PhysicsSystem::getInstance();
    return Core::getInstance();
}

// Holding the pointer keeps the root alive until static destruction.
const boost::shared_ptr<Core> instanceAtStart = createAtStart();

} // namespace

Core::Core() = default;

Core::~Core()
{
    // After an earlier shutdown, graphicsSystem is null, so no second shuttingDown is fired.
    shutdown();
}

// In this order: the resource finder, the renderer, the frame listener, the
// "GUI" group and the GUI, the "Default" systems and state, the script reader;
// then whoever waits hears of it. A failure leaves what was built in place.
void Core::initialise(const std::string& name, const std::string& setupFolder, const std::string& dataFolder)
{
    resourceFinder = boost::make_shared<utils::ResourceFinder>();
    graphicsSystem = boost::make_shared<graphics::GraphicsSystem>(name, setupFolder);
    // Core is the frame listener, so frameStarted runs for each frame that run renders.
    graphicsSystem->addFrameListener(this);
    graphicsSystem->getRenderWindow()->reposition(0, 0);
    physicsSystem = physics::PhysicsSystem::getInstance();
    // The GUI group's locations must exist before startGui initialises the GUI platform on that
    // group.
    addResourceGroup(dataFolder, GUI_GROUP);
    startGui();
    createEventSystem(DEFAULT);
    // The GUI system is an input handler of the default input system.
    createInputSystem(DEFAULT)->addInputHandler(guiSystem);
    createSoundSystem(DEFAULT);
    addCoreState(boost::make_shared<CoreState>(DEFAULT, true, true));
    // setCurrentState needs the systems created just above, since find throws on a name no
    // registry holds.
    setCurrentState(DEFAULT);
    parseTreeFactory = boost::make_shared<parser::ParseTreeFactory>(boost::make_shared<OgreParserStreamFactory>());
    parseTreeExporter = boost::make_shared<parser::ParseTreeExporter>();
    // Fired only once every part above exists.
    initialised();
}

void Core::startGui()
{
    // An empty log name: the GUI library keeps no log file of its own.
    boost::shared_ptr<MyGUI::OgrePlatform> platform = boost::make_shared<MyGUI::OgrePlatform>();
    platform->initialise(graphicsSystem->getRenderWindow(), graphicsSystem->getSceneManager(), GUI_GROUP, "");
    guiSystem = boost::make_shared<gui::GuiSystem>(platform);
    // A weak pointer, so the resolution signal does not keep the GUI alive after shutdown resets
    // it; the slot then does nothing.
    boost::weak_ptr<gui::GuiSystem> gui = guiSystem;
    graphicsSystem->getOptions()->connectResolutionChanged([gui](int width, int height) {
        if (boost::shared_ptr<gui::GuiSystem> live = gui.lock())
            live->setCursorArea(width, height);
    });
}

void Core::shutdown()
{
    // Fired only when initialise got as far as the renderer, and before anything is released, so
    // listeners still find every part.
    if (graphicsSystem)
        shuttingDown();
    parseTreeExporter.reset();
    parseTreeFactory.reset();
    currentState.reset();
    coreStates.clear();
    // What the game still holds of its sounds goes silent before the audio
    // library closes at exit.
    for (const auto& entry : soundSystems)
        entry.second->release();
    soundSystems.clear();
    inputSystems.clear();
    eventSystems.clear();
    guiSystem.reset();
    // The physics and renderer go after the systems that were built on top of them.
    physicsSystem.reset();
    graphicsSystem.reset();
    resourceFinder.reset();
    // Reset, so that after a new initialise the listeners first move only after a full period.
    listenerCountdown = LISTENER_PERIOD;
}

void Core::addResourceGroup(const std::string& folder, const std::string& group)
{
    Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
    // Created in the global pool, so its resources are found from other groups as well.
    groups.createResourceGroup(group, true);
    // Example: folder "data" and group "GUI" walk the tree under "data/GUI".
    addTree(
        fs::path(folder + "/" + group),
        [&](const std::string& path) { groups.addResourceLocation(path, FILE_SYSTEM, group); },
        [&](const std::string& path) { groups.addResourceLocation(path, ZIP, group); });
}

void Core::addResourceFolder(const std::string& folder)
{
    // Unlike addResourceGroup, folders go to the renderer's default group and to the resource
    // finder that sound systems receive.
    addTree(
        fs::path(folder), [this](const std::string& path) { addFileSystemLocation(path); },
        [this](const std::string& path) { addZipLocation(path); });
}

void Core::addFileSystemLocation(const std::string& folder)
{
    Ogre::ResourceGroupManager::getSingleton().addResourceLocation(folder, FILE_SYSTEM);
    resourceFinder->addPath(folder);
}

void Core::addZipLocation(const std::string& file)
{
    // Zip archives are not given to the resource finder; it only learns folders.
    Ogre::ResourceGroupManager::getSingleton().addResourceLocation(file, ZIP);
}

void Core::initialiseResourceGroups()
{
    // Resources are declared and scripts parsed only for the locations added by now; the mesh
    // materials are assigned after that.
    Ogre::ResourceGroupManager::getSingleton().initialiseAllResourceGroups();
    graphics::MeshInstanceSystem::getInstance()->assignMaterial();
}

void Core::run()
{
    // A false from any frame listener makes renderOneFrame return false, which ends the loop.
    while (graphicsSystem->renderOneFrame())
    {
    }
}

bool Core::frameStarted(const Ogre::FrameEvent& event)
{
    const float dt = event.timeSinceLastFrame;
    // Physics steps only while the current state lets it run.
    if (currentState->getPhysicsRuns())
        physicsSystem->update(dt);
    // Paused input systems are updated too: they drop what their devices read.
    for (const auto& entry : inputSystems)
    {
        // A false from any input system stops the frame and so ends run.
        if (!entry.second->update(dt))
            return false;
    }
    // An input handler may have switched the state.
    const boost::shared_ptr<CoreState> state = currentState;
    // Duplicate names run once; a name with no event system throws out of the frame.
    for (const std::string& name : distinct(state->getEventSystems()))
    {
        if (!findEventSystem(name)->update(dt))
            return false;
    }
    // Example: with a period of 0.1 and 0.06 s frames, 0.04 is left, then -0.02; the listeners
    // move and the count restarts at 0.1, not 0.08.
    listenerCountdown -= dt;
    if (listenerCountdown > 0)
        return true;
    // The overshoot is dropped, not carried.
    listenerCountdown = LISTENER_PERIOD;
    moveListeners();
    return true;
}

void Core::moveListeners()
{
    // Every sound system the state names gets the camera's position and direction as its listener.
    const Ogre::Camera* camera = graphicsSystem->getCamera();
    const algebra::Vector3d position = toVector3d(camera->getPosition());
    const algebra::Vector3d direction = toVector3d(camera->getDirection());
    const boost::shared_ptr<CoreState> state = currentState;
    for (const std::string& name : distinct(state->getSoundSystems()))
    {
        boost::shared_ptr<audio::SoundSystem> system = find(soundSystems, name, NO_LISTENER_SOUND_SYSTEM);
        system->setListenerPosition(position);
        system->setListenerDirection(direction);
    }
}

void Core::addCoreState(boost::shared_ptr<CoreState> state)
{
    // On a taken name it throws, and the state is not added.
    checkFree(coreStates, CORE_STATE, state->getName());
    coreStates[state->getName()] = state;
}

boost::shared_ptr<events::EventSystem> Core::createEventSystem(const std::string& name)
{
    checkFree(eventSystems, EVENT_SYSTEM, name);
    boost::shared_ptr<events::EventSystem> system = boost::make_shared<events::EventSystem>();
    eventSystems[name] = system;
    return system;
}

boost::shared_ptr<input::InputSystem> Core::createInputSystem(const std::string& name)
{
    checkFree(inputSystems, INPUT_SYSTEM, name);
    Ogre::RenderWindow* window = graphicsSystem->getRenderWindow();
    // The window's present size gives the first mouse area.
    boost::shared_ptr<input::InputSystem> system = boost::make_shared<input::InputSystem>(
        createInputParameters(window), static_cast<int>(window->getWidth()), static_cast<int>(window->getHeight()));
    // The mouse area follows the window's size from now on.
    boost::weak_ptr<input::InputSystem> weak = system;
    graphicsSystem->getOptions()->connectResolutionChanged([weak](int width, int height) {
        if (boost::shared_ptr<input::InputSystem> live = weak.lock())
            live->setMouseArea(width, height);
    });
    inputSystems[name] = system;
    return system;
}

boost::shared_ptr<audio::SoundSystem> Core::createSoundSystem(const std::string& name)
{
    checkFree(soundSystems, SOUND_SYSTEM, name);
    boost::shared_ptr<audio::SoundSystem> system = boost::make_shared<audio::SoundSystem>(resourceFinder);
    soundSystems[name] = system;
    return system;
}

// Whatever was paused or resumed before a missing name stays so, and the new
// state is current by then.
void Core::setCurrentState(const std::string& name)
{
    // An unknown name throws before anything changes.
    currentState = find(coreStates, name, NO_CORE_STATE);
    // The renderer's time runs or freezes as the state says.
    if (currentState->getTimeRuns())
        graphicsSystem->unfreezeTime();
    else
        graphicsSystem->freezeTime();
    for (const auto& entry : inputSystems)
    {
        // The default input system is never paused here; every other one is, and then the state's
        // own are resumed, so one named by both the old and the new state ends up running.
        if (entry.first != DEFAULT)
            entry.second->pause();
    }
    for (const std::string& system : currentState->getInputSystems())
        findInputSystem(system)->resume();
    for (const auto& entry : soundSystems)
    {
        if (entry.first != DEFAULT)
            entry.second->pause();
    }
    // Resumed after the pause loop, so a sound system this state names plays even if the previous
    // state paused it.
    for (const std::string& system : currentState->getSoundSystems())
        findSoundSystem(system)->resume();
}

std::string Core::getCurrentStateName() const
{
    // Empty before initialise and after shutdown.
    return currentState ? currentState->getName() : std::string();
}

void Core::addEventHandler(boost::shared_ptr<events::EventHandler> handler, const std::string& systemName)
{
    findEventSystem(systemName)->addHandler(handler);
}

void Core::removeEventHandler(boost::shared_ptr<events::EventHandler> handler)
{
    // Removed from every event system, whichever one it was added to.
    for (const auto& entry : eventSystems)
        entry.second->removeHandler(handler);
}

void Core::addEvent(boost::shared_ptr<events::Event> event, const std::string& systemName)
{
    findEventSystem(systemName)->addEvent(event);
}

void Core::removeEvent(boost::shared_ptr<events::Event> event, const std::string& systemName)
{
    findEventSystem(systemName)->removeEvent(event);
}

void Core::addInputHandler(boost::shared_ptr<input::InputHandler> handler, const std::string& systemName)
{
    findInputSystem(systemName)->addInputHandler(handler);
}

void Core::removeInputHandler(boost::shared_ptr<input::InputHandler> handler)
{
    for (const auto& entry : inputSystems)
        entry.second->removeInputHandler(handler);
}

boost::shared_ptr<input::ButtonTranslator> Core::createButtonTranslator() const
{
    // Translators always come from the default input system.
    return findInputSystem(DEFAULT)->createButtonTranslator();
}

boost::shared_ptr<audio::Sound> Core::getSound(const std::string& soundName, const std::string& systemName)
{
    return findSoundSystem(systemName)->getSound(soundName);
}

boost::shared_ptr<audio::SoundSource> Core::createSoundSource(const std::string& systemName)
{
    return findSoundSystem(systemName)->createSoundSource();
}

float Core::getSoundSystemVolume(const std::string& systemName) const
{
    return findSoundSystem(systemName)->getVolume();
}

void Core::setSoundSystemVolume(float volume, const std::string& systemName)
{
    findSoundSystem(systemName)->setVolume(volume);
}

void Core::addSoundAttenuator(boost::shared_ptr<audio::SoundAttenuator> attenuator, const std::string& systemName)
{
    findSoundSystem(systemName)->addAttenuator(attenuator);
}

void Core::setMasterVolume(float volume)
{
    // Goes to the SoundSystem class as a whole, not to a system found by name.
    audio::SoundSystem::setMasterVolume(volume);
}

Ogre::SceneManager* Core::getSceneManager() const
{
    return graphicsSystem->getSceneManager();
}

boost::shared_ptr<physics::CollisionTester> Core::getCollisionTester() const
{
    return physicsSystem->getCollisionTester();
}

void Core::destroySceneNode(Ogre::SceneNode* node)
{
    graphicsSystem->destroySceneNode(node);
}

boost::shared_ptr<parser::Node> Core::getParseTree(const std::string& fileName)
{
    // parseTreeFactory exists only between initialise and shutdown.
    return parseTreeFactory->getTree(fileName);
}

boost::signals2::connection Core::connectInitialised(const boost::function<void()>& slot)
{
    // A slot connected after initialise returned is not called for that run.
    return initialised.connect(slot);
}

boost::signals2::connection Core::connectShuttingDown(const boost::function<void()>& slot)
{
    return shuttingDown.connect(slot);
}

// Each lookup throws std::runtime_error with its own prefix and the name when the name is missing.
boost::shared_ptr<events::EventSystem> Core::findEventSystem(const std::string& name) const
{
    return find(eventSystems, name, NO_EVENT_SYSTEM);
}

boost::shared_ptr<input::InputSystem> Core::findInputSystem(const std::string& name) const
{
    return find(inputSystems, name, NO_INPUT_SYSTEM);
}

boost::shared_ptr<audio::SoundSystem> Core::findSoundSystem(const std::string& name) const
{
    return find(soundSystems, name, NO_SOUND_SYSTEM);
}

} // namespace core
