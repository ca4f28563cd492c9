#pragma once

#include <typeindex>
#include <vector>

#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

#include "engine/core/entities/Message.h"

namespace entities
{

class Entity;

// One part of an entity's behaviour. It initialises only once every type it
// requires is present on its entity.
class Component
{
public:
    virtual void initialise() {}
    virtual void uninitialise() {}
    virtual void update(float /*dt*/) {}
    virtual void handleMessage(boost::shared_ptr<Message> /*message*/) {}
    virtual ~Component() = default;

    // Empty before the component is added, or once its entity is gone.
    boost::shared_ptr<Entity> getEntity() const { return entity.lock(); }

protected:
    // Filled by the constructor, for example with typeid(PovComponent).
    std::vector<std::type_index> required;

private:
    friend class Entity;

    // Weak, so that an entity and its components do not keep each other alive.
    boost::weak_ptr<Entity> entity;
};

} // namespace entities
