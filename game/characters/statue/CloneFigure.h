#pragma once

#include "engine/core/algebra/Vector3d.h"

class btCollisionObject;

namespace tolvek
{

// The world object of a statue clone: the frozen figure with materials of its
// own, so darkening one clone leaves the others as they are.
class CloneFigure
{
public:
    static constexpr const char THROUGH_WALLS_MATERIAL[] = "through_walls_mat";

    virtual ~CloneFigure() = default;

    // Gives every sub-entity its own copy of its material, named after the serial.
    virtual void ownMaterials(int serial) = 0;
    // Rises out of the floor, one full turn, over the seconds.
    virtual void rise(float seconds) = 0;
    // The diffuse colour (b, b, b, a) of the clone's own copies, whichever
    // material the figure shows now.
    virtual void setDiffuse(float brightness, float alpha) = 0;
    virtual void showThroughWalls() = 0;
    virtual void restoreMaterials() = 0;
    // Takes the figure out of the world and drops its material copies.
    virtual void destroy() = 0;
    virtual algebra::Vector3d getPosition() const = 0;
    virtual const btCollisionObject* getBody() const = 0;
};

} // namespace tolvek
