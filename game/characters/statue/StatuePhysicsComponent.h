#pragma once

#include <boost/shared_ptr.hpp>

#include "engine/core/entities/Component.h"

namespace old_entities
{
class Actor;
}

namespace tolvek
{

// Only the destroyer is solid: hidden, the Statue leaves the physics world
// and sweeps against static geometry alone.
class StatuePhysicsComponent : public entities::Component
{
public:
    explicit StatuePhysicsComponent(boost::shared_ptr<old_entities::Actor> actor) : actor(actor) {}

    void handleMessage(boost::shared_ptr<entities::Message> message) override;

    boost::shared_ptr<old_entities::Actor> getActor() const { return actor; }

private:
    boost::shared_ptr<old_entities::Actor> actor;
};

} // namespace tolvek
