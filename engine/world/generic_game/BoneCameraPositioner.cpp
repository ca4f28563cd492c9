/*
 * Supplies the camera positioner's base frame from one bone's world position and orientation.
 */
#include "engine/world/generic_game/BoneCameraPositioner.h"

#include "engine/world/old_entities/GraphicalEntity.h"

namespace generic_game
{

BoneCameraPositioner::BoneCameraPositioner(Ogre::Camera* camera,
                                           boost::shared_ptr<old_entities::GraphicalEntity> entity,
                                           const algebra::Vector3d& offset, Ogre::Bone* bone, bool turnCamera)
    : CameraPositioner(camera, entity, offset, turnCamera), bone(bone)
{
    // This connects here rather than in the base constructor because update calls these overrides,
    // which need the bone to be set already.
    connectToEntity();
}

// Disconnected before this part of the object is gone.
BoneCameraPositioner::~BoneCameraPositioner()
{
    stop();
}

algebra::Vector3d BoneCameraPositioner::getBasePosition()
{
    // The position is read fresh from the entity on each update, so the camera follows the bone's
    // animation.
    return entity->getBoneWorldPosition(bone);
}

algebra::Quaternion BoneCameraPositioner::getBaseOrientation()
{
    return entity->getBoneWorldOrientation(bone);
}

} // namespace generic_game
