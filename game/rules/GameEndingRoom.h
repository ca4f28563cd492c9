#pragma once

#include <boost/shared_ptr.hpp>

#include "engine/core/algebra/Vector3d.h"

namespace old_entities
{
class Object;
}

namespace tolvek
{

// An exit: the survivors win when all the living stand inside its object.
class GameEndingRoom
{
public:
    explicit GameEndingRoom(boost::shared_ptr<old_entities::Object> object);
    virtual ~GameEndingRoom() = default;

    // Strictly inside the bounds of the object's shape, in the object's own
    // frame: a point on a face is outside, and an object without a shape holds nothing.
    bool contains(const algebra::Vector3d& position) const;
    int getObjectId() const { return objectId; }

private:
    int objectId;
    boost::shared_ptr<old_entities::Object> object;
};

} // namespace tolvek
