#pragma once

#include <boost/shared_ptr.hpp>
#include <boost/signals2/connection.hpp>

#include "engine/core/algebra/Quaternion.h"
#include "engine/core/algebra/Vector3d.h"

namespace Ogre
{
class Camera;
}

namespace old_entities
{
class GraphicalEntity;
}

namespace generic_game
{

// Keeps the camera at an offset in a frame that follows an entity, placed
// again every time the entity updates.
class CameraPositioner
{
public:
    // The offset is in the base frame's axes; with turnCamera the camera also
    // looks where the base frame faces.
    CameraPositioner(Ogre::Camera* camera, boost::shared_ptr<old_entities::GraphicalEntity> entity,
                     const algebra::Vector3d& offset, bool turnCamera);
    virtual ~CameraPositioner();

    // From now on the camera keeps its last placement.
    void stop();
    bool isStopped() const { return disconnected; }

protected:
    virtual algebra::Vector3d getBasePosition() = 0;
    virtual algebra::Quaternion getBaseOrientation() = 0;

    // Derived classes connect once they can answer for the base frame.
    void connectToEntity();
    void update();

    Ogre::Camera* camera;
    boost::shared_ptr<old_entities::GraphicalEntity> entity;
    algebra::Vector3d offset;
    boost::signals2::connection updatedConnection;
    bool turnCamera;
    bool disconnected = false;
};

} // namespace generic_game
