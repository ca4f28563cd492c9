/*
 * Counts what the engine holds by walking each subsystem at one moment: scene nodes, movable
 * objects, physics bodies and constraints, sound sources, compositor instances, GUI widgets and
 * entities. The result is formatted as one log line. WorldCountsLog is an event handler whose
 * countdown is started by onStageUnloaded. When the countdown ends, it takes the counts and logs
 * them once, and only if the menu background still exists and is loaded.
 */
#include "app/tolvek/WorldCounts.h"

#include <sstream>

#include <BulletDynamics/Dynamics/btDynamicsWorld.h>
#include <MyGUI_Gui.h>
#include <MyGUI_Widget.h>
#include <Ogre.h>

#include "app/tolvek/MenuSceneLoader.h"
#include "engine/media/audio/SoundSourceCount.h"
#include "engine/media/graphics/GraphicsSystem.h"
#include "engine/world/core/Core.h"
#include "engine/world/old_entities/EntityCount.h"
#include "engine/world/physics/PhysicsSystem.h"

namespace tolvek
{

namespace
{

// Counts this node and every node below it, depth first, so a root with no children gives 1.
std::size_t countNodes(const Ogre::Node& node)
{
    std::size_t count = 1;
    for (const Ogre::Node* child : node.getChildren())
        count += countNodes(*child);
    return count;
}

// Counts the same way as for nodes: the widget itself plus every widget below it.
std::size_t countWidgets(MyGUI::Widget& widget)
{
    std::size_t count = 1;
    for (std::size_t i = 0; i < widget.getChildCount(); ++i)
        count += countWidgets(*widget.getChildAt(i));
    return count;
}

} // namespace

WorldCounts WorldCounts::take(core::Core& core)
{
    WorldCounts counts;
    Ogre::SceneManager& scene = *core.getSceneManager();
    counts.sceneNodes = countNodes(*scene.getRootSceneNode());
    // This sums over every registered factory's type, so movables also includes the particle
    // systems that are counted on their own below.
    for (const auto& factory : Ogre::Root::getSingleton().getMovableObjectFactories())
        counts.movables += scene.getMovableObjects(factory.first).size();
    counts.particleSystems = scene.getMovableObjects(Ogre::ParticleSystemFactory::FACTORY_TYPE_NAME).size();

    // Bullet's collision objects include every object in the world, not only rigid bodies.
    const btDynamicsWorld& world = *core.getPhysicsSystem()->getWorld();
    counts.bodies = std::size_t(world.getNumCollisionObjects());
    counts.constraints = std::size_t(world.getNumConstraints());

    counts.soundSources = audio::liveSoundSourceCount();

    Ogre::RenderWindow& window = *core.getGraphicsSystem()->getRenderWindow();
    Ogre::CompositorManager& compositors = Ogre::CompositorManager::getSingleton();
    // Only viewports that have a compositor chain add to the count; one without a chain adds
    // nothing.
    for (unsigned short i = 0; i < window.getNumViewports(); ++i)
    {
        Ogre::Viewport* viewport = window.getViewport(i);
        if (compositors.hasCompositorChain(viewport))
            counts.compositorInstances += compositors.getCompositorChain(viewport)->getCompositorInstances().size();
    }

    // The enumerator yields the root widgets, and each root is walked together with its children.
    MyGUI::EnumeratorWidgetPtr roots = MyGUI::Gui::getInstance().getEnumerator();
    while (roots.next())
        counts.widgets += countWidgets(*roots.current());

    counts.entities = old_entities::liveEntityCount();
    return counts;
}

std::string WorldCounts::line() const
{
    std::ostringstream text;
    text << LINE_START << "scene nodes " << sceneNodes << ", movables " << movables << ", particle systems "
         << particleSystems << ", bodies " << bodies << ", constraints " << constraints << ", sound sources "
         << soundSources << ", compositor instances " << compositorInstances << ", widgets " << widgets
         << ", entities " << entities;
    return text.str();
}

WorldCountsLog::WorldCountsLog(boost::weak_ptr<MenuSceneLoader> menuBackground)
    : events::EventHandler(FREQUENCY), menuBackground(menuBackground)
{
}

// ticksLeft stays 0 until onStageUnloaded sets it to WAIT_TICKS. For example, from 10, ticks one
// to nine count it down to 1 and return. The tenth tick takes it to 0 and goes on to log. Later
// ticks see 0 and return at once.
bool WorldCountsLog::handle(float /*elapsed*/)
{
    if (ticksLeft <= 0 || --ticksLeft > 0)
        return true;
    const boost::shared_ptr<MenuSceneLoader> shown = menuBackground.lock();
    // When the background is gone or not loaded, the counts are skipped, not retried, because
    // ticksLeft is already 0.
    if (shown && shown->isLoaded())
        Ogre::LogManager::getSingleton().logMessage(WorldCounts::take(*core::Core::getInstance()).line());
    return true;
}

} // namespace tolvek
