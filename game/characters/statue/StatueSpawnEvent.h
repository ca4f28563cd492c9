#pragma once

#include <boost/shared_ptr.hpp>

#include "engine/core/events/Event.h"

namespace old_entities
{
class Object;
}

namespace tolvek
{

// Raises a statue figure out of the floor: it starts two units down and
// rises back over the duration, turning once about the vertical axis.
class StatueSpawnEvent : public events::Event
{
public:
    static constexpr float DEPTH = 2.0f;

    StatueSpawnEvent(boost::shared_ptr<old_entities::Object> object, float duration);

    void update(float dt) override;
    bool isFinished() override;

private:
    boost::shared_ptr<old_entities::Object> object;
    float duration;
    float elapsed = 0;
};

} // namespace tolvek
