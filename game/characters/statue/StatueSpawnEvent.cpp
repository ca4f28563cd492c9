/*
 * Animates a figure rising from the floor as an event. The constructor snaps the object down and
 * queues its glide back to the starting place over the duration. Each update adds a small turn
 * proportional to dt. The event ends when the duration has passed or the object is destroyed, and
 * it stops turning a destroyed object at once.
 */
#include "game/characters/statue/StatueSpawnEvent.h"

#include <cmath>

#include "engine/core/algebra/Quaternion.h"
#include "engine/world/old_entities/Object.h"

namespace tolvek
{

namespace
{

const float PI = 3.14159265f;
const float TURN_SECONDS = 0.05f;

} // namespace

StatueSpawnEvent::StatueSpawnEvent(boost::shared_ptr<old_entities::Object> object, float duration)
    : object(object), duration(duration)
{
    const algebra::Vector3d place = object->getPosition();
    // A time of −1 places the object at once; the next line then glides it back over the full
    // duration.
    object->moveTo(place - DEPTH * algebra::Vector3d::UNIT_Y, -1.0f);
    object->moveTo(place, duration);
}

void StatueSpawnEvent::update(float dt)
{
    elapsed += dt;
    if (object->isDestroyed())
        return;
    // Half the angle, as quaternions take it: a whole turn over the duration.
    const float half = dt * PI / duration;
    const algebra::Quaternion turn(std::cos(half), 0, std::sin(half), 0);
    object->rotateTo(turn * object->getOrientation(), TURN_SECONDS);
}

bool StatueSpawnEvent::isFinished()
{
    return duration <= elapsed || object->isDestroyed();
}

} // namespace tolvek
