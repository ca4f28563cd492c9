#pragma once

#include <boost/signals2/connection.hpp>

#include "engine/core/algebra/Vector3d.h"

namespace Ogre
{
class Camera;
}

namespace old_entities
{
class Entity;
}

namespace physics
{
class CollisionTester;
}

class btCollisionObject;

namespace tolvek
{

// What a camera ray hit: the entity that owns the hit collision object and where.
struct AimHit
{
    old_entities::Entity* entity = nullptr;
    algebra::Vector3d point;
};

// Casts from the camera along its look so that the ray reaches `reach` on the
// ground plane whatever the pitch; the caster's own collision object is ignored.
AimHit aimFromCamera(physics::CollisionTester& tester, Ogre::Camera* camera, const btCollisionObject* me,
                     float reach);

// An aimed entity held without owning it: once destroyed it reads as none.
class AimTarget
{
public:
    AimTarget() = default;
    AimTarget(const AimTarget&) = delete;
    AimTarget& operator=(const AimTarget&) = delete;

    void set(old_entities::Entity* entity);
    void clear() { set(nullptr); }
    old_entities::Entity* get() const { return alive.connected() ? entity : nullptr; }

private:
    old_entities::Entity* entity = nullptr;
    boost::signals2::scoped_connection alive;
};

} // namespace tolvek
