#pragma once

#include "engine/world/generic_game/CameraPositioner.h"

namespace Ogre
{
class Bone;
}

namespace generic_game
{

// Follows one bone of the entity's skeleton, such as the eyes' "bn_camera".
class BoneCameraPositioner : public CameraPositioner
{
public:
    BoneCameraPositioner(Ogre::Camera* camera, boost::shared_ptr<old_entities::GraphicalEntity> entity,
                         const algebra::Vector3d& offset, Ogre::Bone* bone, bool turnCamera);
    ~BoneCameraPositioner() override;

protected:
    algebra::Vector3d getBasePosition() override;
    algebra::Quaternion getBaseOrientation() override;

private:
    Ogre::Bone* bone;
};

} // namespace generic_game
