#pragma once

#include <boost/shared_ptr.hpp>

#include "engine/core/utils/IntPointerMap.h"
#include "engine/core/utils/PointerList.h"
#include "engine/world/old_entities/EntityFactory.h"
#include "engine/world/old_entities/Object.h"
#include "engine/world/old_entities/ObjectData.h"

class btRigidBody;

namespace physics
{
class PhysicsSystem;
}

namespace old_entities
{

// Makes objects with their rigid bodies and keeps the live ones by id.
class ObjectFactory : public EntityFactory
{
public:
    typedef boost::shared_ptr<utils::PointerList<Object>> ObjectList;

    ObjectFactory(Ogre::SceneManager* sceneManager, boost::shared_ptr<physics::PhysicsSystem> physicsSystem);
    virtual ~ObjectFactory();

    void onEntityDestroyed(Entity* entity);
    // Safe when an update destroys objects: the walk is over a copy.
    void update(float dt);

    boost::shared_ptr<btRigidBody> createRigidBody(boost::shared_ptr<MotionState> motionState,
                                                   const ObjectData& data);

    boost::shared_ptr<Object> getObject(int id) const { return registry.get(id); }
    // Fresh lists in id order.
    ObjectList getObjectsWithMask(int mask) const;
    ObjectList getObjectsWithMaskInRange(int min, int max) const;
    // Every object that can move under physics.
    ObjectList getAllObjects() const;
    // Numbering then starts again at 0.
    void destroyAll();

protected:
    boost::shared_ptr<Entity> create(Ogre::SceneNode* node, Ogre::Entity* entity,
                                     boost::shared_ptr<audio::SoundSource> soundSource,
                                     boost::shared_ptr<MotionState> motionState,
                                     boost::shared_ptr<EntityData> data) override;
    void addToWorld(Entity* entity) override;
    void removeFromWorld(Entity* entity) override;

private:
    template <class Predicate>
    ObjectList select(Predicate predicate) const;

    boost::shared_ptr<physics::PhysicsSystem> physicsSystem;
    utils::IntPointerMap<Object> registry;
};

} // namespace old_entities
