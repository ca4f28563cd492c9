/*
 * Adapts an entity to the event system so its update runs at FREQUENCY, 60 times a second, with
 * the elapsed time passed through.
 */
#pragma once

#include <boost/shared_ptr.hpp>

#include "engine/core/entities/Entity.h"
#include "engine/core/events/EventHandler.h"

namespace tolvek
{

// Runs one component entity at 60 Hz.
class EntityUpdater : public events::EventHandler
{
public:
    static constexpr float FREQUENCY = 60;

    explicit EntityUpdater(boost::shared_ptr<entities::Entity> entity) : events::EventHandler(FREQUENCY), entity(entity)
    {
    }

    bool handle(float elapsed) override
    {
        entity->update(elapsed);
        // Returns true on every call, whatever the entity's update did.
        return true;
    }

private:
    boost::shared_ptr<entities::Entity> entity;
};

} // namespace tolvek
