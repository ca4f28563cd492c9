/*
 * Files components by exact run-time type and keeps the order in which types first appeared.
 * initialise walks that order and starts each component whose required types are filed, and
 * uninitialises the rest. update runs the started components and then delivers the queued messages
 * to them.
 */
#include "engine/core/entities/Entity.h"

#include <iostream>

#include <boost/core/demangle.hpp>

namespace entities
{

void Entity::addComponent(boost::shared_ptr<Component> component)
{
    // Sets the weak back pointer; shared_from_this needs this entity to be owned by a shared
    // pointer already.
    component->entity = shared_from_this();
    std::type_index type = typeOf(component);
    auto filed = components.find(type);
    if (filed == components.end())
    {
        // Only the first component of a type records that type's place in the initialisation
        // order.
        typeOrder.push_back(type);
        filed = components.emplace(type, utils::PointerList<Component>()).first;
    }
    filed->second.add(component);
    if (initialised)
        initialise();
}

void Entity::initialise()
{
    // Walk a snapshot: a component may add components while it initialises.
    utils::PointerList<Component> all;
    for (const std::type_index& type : typeOrder)
    {
        const utils::PointerList<Component>& filed = components.at(type);
        all.insert(all.end(), filed.begin(), filed.end());
    }

    // The list is rebuilt from scratch, so only components that pass this walk are updated.
    initialisedComponents.clear();
    for (const auto& component : all)
    {
        // Passes when a required type is merely filed, even if that component failed its own
        // requirements.
        if (hasRequiredTypes(*component))
        {
            component->initialise();
            initialisedComponents.add(component);
        }
        else
        {
            std::cout << "\nComponent " << boost::core::demangle(typeOf(component).name())
                      << " couldn't be initialize, missing dependencies!" << std::flush;
            // A component that misses a requirement still gets uninitialise called.
            component->uninitialise();
        }
    }
    initialised = true;
}

void Entity::uninitialise()
{
    // A copy, so a component's uninitialise may change the live list.
    const utils::PointerList<Component> running = initialisedComponents;
    for (const auto& component : running)
        component->uninitialise();
    initialisedComponents.clear();
    initialised = false;
}

void Entity::update(float dt)
{
    // A snapshot, since a component may add components (and so re-initialise).
    const utils::PointerList<Component> running = initialisedComponents;
    for (const auto& component : running)
        component->update(dt);
    processMessages();
}

// The queue is walked in place, so messages posted now are delivered in this pass.
void Entity::handleMessages(utils::PointerList<Message>& queue)
{
    // Components that start during delivery do not receive this batch.
    const utils::PointerList<Component> receivers = initialisedComponents;
    for (const auto& message : queue)
        for (const auto& component : receivers)
            component->handleMessage(message);
}

bool Entity::hasRequiredTypes(const Component& component) const
{
    for (const std::type_index& type : component.required)
        if (components.find(type) == components.end())
            return false;
    // An empty required list always passes.
    return true;
}

} // namespace entities
