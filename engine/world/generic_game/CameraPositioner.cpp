/*
 * Places the camera each time the entity's updated signal fires. The offset is laid along the base
 * orientation's axes and added to the base position that a derived class supplies. stop
 * disconnects once, and the destructor also calls it.
 */
#include "engine/world/generic_game/CameraPositioner.h"

#include <boost/bind/bind.hpp>
#include <OgreCamera.h>

#include "engine/world/generic_game/Conversions.h"
#include "engine/world/old_entities/GraphicalEntity.h"

namespace generic_game
{

CameraPositioner::CameraPositioner(Ogre::Camera* camera, boost::shared_ptr<old_entities::GraphicalEntity> entity,
                                   const algebra::Vector3d& offset, bool turnCamera)
    : camera(camera), entity(entity), offset(offset), turnCamera(turnCamera)
{
}

CameraPositioner::~CameraPositioner()
{
    stop();
}

void CameraPositioner::stop()
{
    // This guard makes repeated calls harmless, such as a derived destructor and this destructor
    // both calling stop.
    if (disconnected)
        return;
    updatedConnection.disconnect();
    disconnected = true;
}

void CameraPositioner::connectToEntity()
{
    // This binds this object directly, so the connection must be cut by stop before the object
    // goes.
    updatedConnection = entity->connectUpdated(boost::bind(&CameraPositioner::update, this));
}

void CameraPositioner::update()
{
    const algebra::Quaternion base = getBaseOrientation();
    const algebra::Vector3d x = base.xAxis();
    const algebra::Vector3d y = base.yAxis();
    const algebra::Vector3d z = base.zAxis();
    // Example: an offset of (0, 1.6, -2) places the camera 1.6 along the base y axis and -2 along
    // the base z axis from the base position.
    const algebra::Vector3d position =
        getBasePosition() + ((offset.getX() * x + offset.getY() * y) + offset.getZ() * z);
    camera->setPosition(toOgreVector3(position));
    // The camera looks along its own -z: half a turn about y faces it where the base faces.
    if (turnCamera)
        camera->setOrientation(toOgreQuaternion(algebra::Quaternion(-1 * x, y, -1 * z)));
}

} // namespace generic_game
