#pragma once

#include <string>

#include <boost/enable_shared_from_this.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/signals2/connection.hpp>

#include "engine/core/events/EventHandler.h"
#include "engine/core/utils/PointerList.h"
#include "engine/core/utils/Singleton.h"
#include "engine/world/old_entities/Actor.h"
#include "engine/world/old_entities/ActorData.h"
#include "engine/world/old_entities/Object.h"
#include "engine/world/old_entities/ObjectData.h"

namespace Ogre
{
class SceneNode;
}

namespace parser
{
class ParseTreeFactory;
}

namespace old_entities
{

class ActorBuilder;
class ActorFactory;
class ObjectBuilder;
class ObjectFactory;

// Makes objects and actors from their entries by name, keeps the live ones by
// id, answers queries by id and mask, and updates every entity 60 times a second.
// It works while the engine runs: each start builds its factories on the new
// scene, each shutdown destroys what they made and drops them.
class EntitySystem : public utils::Singleton<EntitySystem>,
                     public boost::enable_shared_from_this<EntitySystem>,
                     public events::EventHandler
{
public:
    static constexpr float FREQUENCY = 60;
    static constexpr const char NOT_SET_UP[] = "The entity system is used before the engine is initialised";

    EntitySystem();
    virtual ~EntitySystem();

    bool handle(float dt) override;

    boost::shared_ptr<Object> createObject(const std::string& name, const std::string& soundSystemName,
                                           Ogre::SceneNode* parent);
    boost::shared_ptr<Actor> createActor(const std::string& name, const std::string& soundSystemName,
                                         Ogre::SceneNode* parent);
    boost::shared_ptr<Object> createObjectFromData(boost::shared_ptr<ObjectData> data,
                                                   const std::string& soundSystemName, Ogre::SceneNode* parent);
    boost::shared_ptr<Actor> createActorFromData(boost::shared_ptr<ActorData> data,
                                                 const std::string& soundSystemName, Ogre::SceneNode* parent);

    // "door" and "door.object" both name the entry door of the file door.object.
    boost::shared_ptr<ObjectData> getObjectData(std::string name);
    boost::shared_ptr<ActorData> getActorData(std::string name);

    boost::shared_ptr<Object> getObject(int id) const;
    boost::shared_ptr<utils::PointerList<Object>> getObjectsWithMask(int mask) const;
    boost::shared_ptr<utils::PointerList<Object>> getObjectsWithMaskInRange(int min, int max) const;
    boost::shared_ptr<utils::PointerList<Object>> getAllObjects() const;
    // The next object then gets id 0. Actors are left to their owners.
    void destroyAllObjects();

private:
    void setUp();
    void tearDown();
    void requireSetUp() const;
    boost::shared_ptr<parser::Node> findEntry(const std::string& name, const std::string& extension) const;

    boost::shared_ptr<parser::ParseTreeFactory> parseTreeFactory;
    boost::shared_ptr<ObjectBuilder> objectBuilder;
    boost::shared_ptr<ActorBuilder> actorBuilder;
    boost::shared_ptr<ObjectFactory> objectFactory;
    boost::shared_ptr<ActorFactory> actorFactory;
    boost::signals2::scoped_connection engineStarted;
    boost::signals2::scoped_connection engineStopping;
};

boost::shared_ptr<Object> findObjectById(int id);
boost::shared_ptr<utils::PointerList<Object>> findObjectsWithMask(int mask);
boost::shared_ptr<utils::PointerList<Object>> findObjectsWithMaskInRange(int min, int max);

} // namespace old_entities
