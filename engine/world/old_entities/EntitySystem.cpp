/*
 * Engine-wide singleton for the old entity kinds. It exists from static initialisation, but it
 * builds its builders and factories only when the engine signals it is initialised, and drops them
 * at shutdown. The object factory being set is the test for being set up: most queries throw
 * NOT_SET_UP without it, while getObject and handle quietly do nothing. Names are resolved to
 * entries in parse trees, turned into data by the builders and instantiated by the factories. The
 * free functions at the end forward to the singleton.
 */
#include "engine/world/old_entities/EntitySystem.h"

#include <stdexcept>

#include <boost/algorithm/string/predicate.hpp>
#include <boost/bind/bind.hpp>

#include "engine/core/parser/ParseTreeFactory.h"
#include "engine/world/core/Core.h"
#include "engine/world/old_entities/ActorBuilder.h"
#include "engine/world/old_entities/ActorFactory.h"
#include "engine/world/old_entities/ObjectBuilder.h"
#include "engine/world/old_entities/ObjectFactory.h"
#include "engine/world/physics/PhysicsSystem.h"

namespace old_entities
{

namespace
{

// Added to a bare name to get its file name, or stripped from a name that already ends with it;
// see findEntry.
const std::string OBJECT_EXTENSION = ".object";
const std::string ACTOR_EXTENSION = ".actor";

// Made before the program's entry runs, so that its set-up hears the engine start.
const boost::shared_ptr<EntitySystem> instanceHolder = EntitySystem::getInstance();

} // namespace

// FREQUENCY is handed to the event handler base. The connections are scoped, so they are cut when
// the singleton dies; until then every engine start and shutdown runs setUp and tearDown again.
EntitySystem::EntitySystem() : events::EventHandler(FREQUENCY)
{
    const boost::shared_ptr<core::Core> engine = core::Core::getInstance();
    engineStarted = engine->connectInitialised(boost::bind(&EntitySystem::setUp, this));
    engineStopping = engine->connectShuttingDown(boost::bind(&EntitySystem::tearDown, this));
}

EntitySystem::~EntitySystem() = default;

void EntitySystem::setUp()
{
    // setUp is reached only through the initialised signal, so the scene manager and physics
    // system are those of the engine run that just started.
    const boost::shared_ptr<core::Core> engine = core::Core::getInstance();
    Ogre::SceneManager* sceneManager = engine->getSceneManager();
    const boost::shared_ptr<physics::PhysicsSystem> physicsSystem = engine->getPhysicsSystem();
    parseTreeFactory = engine->getParseTreeFactory();
    objectBuilder.reset(new ObjectBuilder(sceneManager, physicsSystem->getTriangleMeshFactory()));
    actorBuilder.reset(new ActorBuilder(sceneManager));
    objectFactory.reset(new ObjectFactory(sceneManager, physicsSystem));
    actorFactory.reset(new ActorFactory(sceneManager, physicsSystem));
    // shared_from_this requires the system to be owned by a boost::shared_ptr already.
    // Registration comes last, after every builder and factory exists.
    engine->addEventHandler(shared_from_this(), core::Core::DEFAULT);
}

// The entities go while their scene nodes and bodies still exist; an owner's
// later calls on them are ignored.
void EntitySystem::tearDown()
{
    // A shutdown with no start before it, or a second shutdown, finds no factory and returns.
    if (!objectFactory)
        return;
    // Objects and actors are destroyed before their factories and builders are released, so every
    // entity goes while the factories tracking it still exist.
    objectFactory->destroyAll();
    actorFactory->destroyAll();
    actorFactory.reset();
    objectFactory.reset();
    actorBuilder.reset();
    objectBuilder.reset();
    // With every member reset, requireSetUp throws again until the next engine start.
    parseTreeFactory.reset();
}

void EntitySystem::requireSetUp() const
{
    if (!objectFactory)
        throw std::runtime_error(NOT_SET_UP);
}

bool EntitySystem::handle(float dt)
{
    // Before set-up or after tear-down the handler updates nothing; it returns true in every case.
    if (!objectFactory)
        return true;
    objectFactory->update(dt);
    actorFactory->update(dt);
    return true;
}

boost::shared_ptr<Object> EntitySystem::createObject(const std::string& name, const std::string& soundSystemName,
                                                     Ogre::SceneNode* parent)
{
    return createObjectFromData(getObjectData(name), soundSystemName, parent);
}

boost::shared_ptr<Actor> EntitySystem::createActor(const std::string& name, const std::string& soundSystemName,
                                                   Ogre::SceneNode* parent)
{
    return createActorFromData(getActorData(name), soundSystemName, parent);
}

boost::shared_ptr<Object> EntitySystem::createObjectFromData(boost::shared_ptr<ObjectData> data,
                                                             const std::string& soundSystemName,
                                                             Ogre::SceneNode* parent)
{
    // Throws std::runtime_error with NOT_SET_UP instead of dereferencing a null factory.
    requireSetUp();
    // The static cast relies on the object factory's create returning an Object, and the actor
    // path relies on the same for Actor.
    return boost::static_pointer_cast<Object>(objectFactory->createEntity(data, soundSystemName, parent));
}

boost::shared_ptr<Actor> EntitySystem::createActorFromData(boost::shared_ptr<ActorData> data,
                                                           const std::string& soundSystemName,
                                                           Ogre::SceneNode* parent)
{
    requireSetUp();
    return boost::static_pointer_cast<Actor>(actorFactory->createEntity(data, soundSystemName, parent));
}

boost::shared_ptr<parser::Node> EntitySystem::findEntry(const std::string& name, const std::string& extension) const
{
    requireSetUp();
    std::string entry = name;
    std::string file = name;
    // Example with ".object": "door" becomes file "door.object" with entry "door", while
    // "door.object" keeps its file name and loses its seven-character suffix to give entry "door".
    if (boost::algorithm::ends_with(name, extension))
        entry.erase(entry.size() - extension.size());
    else
        file += extension;
    // File and entry both come from the whole name, so any directory part in the name stays in the
    // entry as well.
    return parseTreeFactory->getTree(file)->getChildByValue(entry, true);
}

boost::shared_ptr<ObjectData> EntitySystem::getObjectData(std::string name)
{
    const boost::shared_ptr<parser::Node> entry = findEntry(name, OBJECT_EXTENSION);
    // Every call hands the entry to the builder; this class keeps no data cache of its own.
    return objectBuilder->build(entry);
}

boost::shared_ptr<ActorData> EntitySystem::getActorData(std::string name)
{
    const boost::shared_ptr<parser::Node> entry = findEntry(name, ACTOR_EXTENSION);
    return actorBuilder->build(entry);
}

boost::shared_ptr<Object> EntitySystem::getObject(int id) const
{
    // Unlike the mask queries, an id lookup made before set-up or after shutdown returns empty
    // instead of throwing.
    return objectFactory ? objectFactory->getObject(id) : boost::shared_ptr<Object>();
}

boost::shared_ptr<utils::PointerList<Object>> EntitySystem::getObjectsWithMask(int mask) const
{
    requireSetUp();
    return objectFactory->getObjectsWithMask(mask);
}

boost::shared_ptr<utils::PointerList<Object>> EntitySystem::getObjectsWithMaskInRange(int min, int max) const
{
    requireSetUp();
    return objectFactory->getObjectsWithMaskInRange(min, max);
}

boost::shared_ptr<utils::PointerList<Object>> EntitySystem::getAllObjects() const
{
    requireSetUp();
    return objectFactory->getAllObjects();
}

void EntitySystem::destroyAllObjects()
{
    requireSetUp();
    objectFactory->destroyAll();
}

boost::shared_ptr<Object> findObjectById(int id)
{
    // Each free function fetches the singleton on every call, so it follows the system's current
    // set-up state, throwing where the member would.
    return EntitySystem::getInstance()->getObject(id);
}

boost::shared_ptr<utils::PointerList<Object>> findObjectsWithMask(int mask)
{
    return EntitySystem::getInstance()->getObjectsWithMask(mask);
}

boost::shared_ptr<utils::PointerList<Object>> findObjectsWithMaskInRange(int min, int max)
{
    return EntitySystem::getInstance()->getObjectsWithMaskInRange(min, max);
}

} // namespace old_entities
