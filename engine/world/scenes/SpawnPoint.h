#pragma once

#include "engine/core/algebra/Quaternion.h"
#include "engine/core/algebra/Vector3d.h"

namespace scenes
{

// Where a character or the camera is put in a scene.
class SpawnPoint
{
public:
    SpawnPoint(const algebra::Vector3d& position, const algebra::Quaternion& orientation)
        : position(position), orientation(orientation)
    {
    }
    virtual ~SpawnPoint() = default;

    algebra::Vector3d getPosition() const { return position; }
    algebra::Quaternion getOrientation() const { return orientation; }

private:
    algebra::Vector3d position;
    algebra::Quaternion orientation;
};

} // namespace scenes
