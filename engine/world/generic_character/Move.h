#pragma once

#include "engine/core/algebra/Vector3d.h"
#include "engine/world/generic_character/Action.h"

namespace generic_character
{

// Walks the actor in a direction relative to where it faces, and picks and
// paces the clip that shows that direction. The action's own clip is the
// forward walk.
class Move : public Action
{
public:
    Move(boost::shared_ptr<CharacterData> data, const std::string& forwardClip, const std::string& rightClip,
         const std::string& leftClip, const std::string& sidewaysRightClip, const std::string& sidewaysLeftClip,
         float speed);

    // Positive sideways is toward the character's left. Each value's size
    // scales the speed: both given, the product of the two.
    void setDirection(float sideways, float forward);
    void run() override;

    // The speed at which the clips play at rate 1.
    void setReferenceSpeed(float value) { referenceSpeed = value; }
    void setSpeedMultiplier(float value) { speedMultiplier = value; }
    float getReferenceSpeed() const { return referenceSpeed; }
    float getSpeedMultiplier() const { return speedMultiplier; }
    float getSpeed() const { return speed; }
    algebra::Vector3d getDirection() const { return direction; }

private:
    // The clip for the present flags and the rate it plays at.
    boost::shared_ptr<animations::Animation> chooseClip(float rate, float& chosenRate) const;

    boost::shared_ptr<animations::Animation> rightClip;
    boost::shared_ptr<animations::Animation> leftClip;
    boost::shared_ptr<animations::Animation> sidewaysRightClip;
    boost::shared_ptr<animations::Animation> sidewaysLeftClip;
    algebra::Vector3d direction;
    float referenceSpeed;
    float speed;
    float speedMultiplier = 1;
    bool forward = false;
    bool backward = false;
    bool left = false;
    bool right = false;
};

} // namespace generic_character
