#pragma once

#include <typeindex>
#include <vector>

#include <boost/enable_shared_from_this.hpp>
#include <boost/pointer_cast.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/unordered_map.hpp>

#include "engine/core/entities/Component.h"
#include "engine/core/entities/MessageHandler.h"
#include "engine/core/entities/TypeOf.h"
#include "engine/core/utils/PointerList.h"

namespace entities
{

// A bag of components filed by their exact run-time type. Components talk only
// through messages queued here and delivered after every component updated.
// An entity must be held by a shared pointer before components are added.
class Entity : public MessageHandler, public boost::enable_shared_from_this<Entity>
{
public:
    void handleMessages(utils::PointerList<Message>& queue) override;

    // On an initialised entity every component is initialised again.
    void addComponent(boost::shared_ptr<Component> component);

    // The first component of exactly the type T; a derived type does not count.
    template <class T>
    boost::shared_ptr<T> getComponent() const
    {
        auto filed = components.find(std::type_index(typeid(T)));
        if (filed == components.end() || filed->second.empty())
            return boost::shared_ptr<T>();
        return boost::dynamic_pointer_cast<T>(filed->second.front());
    }

    void initialise();
    void uninitialise();
    void update(float dt);

private:
    bool hasRequiredTypes(const Component& component) const;

    boost::unordered_map<std::type_index, utils::PointerList<Component>> components;
    // The types in the order they were first added, so initialisation does not
    // depend on hashing.
    std::vector<std::type_index> typeOrder;
    utils::PointerList<Component> initialisedComponents;
    bool initialised = false;
};

} // namespace entities
