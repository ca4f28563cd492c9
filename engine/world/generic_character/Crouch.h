#pragma once

#include <BulletCollision/CollisionShapes/btConvexShape.h>

#include "engine/core/algebra/Vector3d.h"
#include "engine/world/generic_character/Action.h"

namespace generic_character
{

// Lowers the character: the flag at once, the lower box and the mesh offset
// when the crouch clip has played out (at once without a clip).
class Crouch : public Action
{
public:
    Crouch(boost::shared_ptr<CharacterData> data, const std::string& clipName,
           boost::shared_ptr<btConvexShape> crouchBox);
    ~Crouch() override;

    void run() override;
    // Where the mesh sits relative to the actor while crouched.
    void setMeshOffset(const algebra::Vector3d& value) { meshOffset = value; }
    boost::shared_ptr<btConvexShape> getCrouchBox() const { return crouchBox; }

private:
    void applyCrouch();
    // A stand before the clip ended has cancelled the crouch.
    void onClipEnded();

    boost::shared_ptr<btConvexShape> crouchBox;
    algebra::Vector3d meshOffset;
};

} // namespace generic_character
