/*
 * Turns stick input into a walk velocity and a directional clip. setDirection stores the direction
 * flags and a scaled world direction. run multiplies that direction by speed times the multiplier
 * and enqueues a clip paced to match, using whatever setDirection last stored.
 */
#include "engine/world/generic_character/Move.h"

#include <cmath>

#include "engine/core/algebra/Scalar.h"
#include "engine/world/animations/Animation.h"
#include "engine/world/generic_character/CharacterData.h"
#include "engine/world/old_entities/Actor.h"

namespace generic_character
{

namespace
{

// Stick values this close to 0 count as no input.
const float DEAD_ZONE = 0.0001f;
// Walking backward plays the clips backward at half the rate.
const float BACKWARD_RATE = -0.5f;

boost::shared_ptr<animations::Animation> find(const CharacterData& data, const std::string& name)
{
    // An empty name gives a null clip, and chooseClip then falls back to the forward clip for that
    // direction.
    if (name.empty())
        return boost::shared_ptr<animations::Animation>();
    return data.actor->getAnimation(name);
}

} // namespace

Move::Move(boost::shared_ptr<CharacterData> data, const std::string& forwardClip, const std::string& rightClip,
           const std::string& leftClip, const std::string& sidewaysRightClip, const std::string& sidewaysLeftClip,
           float speed)
    : Action(data, forwardClip), rightClip(find(*data, rightClip)), leftClip(find(*data, leftClip)),
      sidewaysRightClip(find(*data, sidewaysRightClip)), sidewaysLeftClip(find(*data, sidewaysLeftClip)),
      referenceSpeed(speed), speed(speed)
{
}

void Move::setDirection(float sideways, float forwardValue)
{
    // Each flag needs input beyond the dead zone. Positive sideways means left, so right needs a
    // negative value.
    forward = forwardValue > DEAD_ZONE;
    backward = forwardValue < -DEAD_ZONE;
    left = sideways > DEAD_ZONE;
    right = sideways < -DEAD_ZONE;

    // Example: sideways 0.5 and forward -0.8 give a magnitude of 0.4. The direction is a unit
    // vector between backward and left, scaled to 0.4. A single axis uses only its own size.
    float magnitude = 1;
    float s = 0;
    float f = 0;
    if (left || right)
    {
        magnitude = std::fabs(sideways);
        s = algebra::sign(sideways);
    }
    if (forward || backward)
    {
        magnitude *= std::fabs(forwardValue);
        f = algebra::sign(forwardValue);
    }
    const old_entities::Actor& actor = *data->actor;
    direction = magnitude * algebra::normalised(f * actor.getDirection() + s * actor.getLeftDirection());
}

void Move::run()
{
    const float actualSpeed = speed * speedMultiplier;
    data->actor->setWalkVelocity(actualSpeed * direction);
    // In the air only the velocity changes; the clips belong to the fall and the land.
    if (data->inAir || !clip)
        return;

    float rate = 0;
    // The rate is the actual speed over the reference speed. Example: speed 2, multiplier 1.5 and
    // reference 2 give a rate of 1.5.
    const boost::shared_ptr<animations::Animation> chosen = chooseClip(actualSpeed / referenceSpeed, rate);
    // The clip's speed is set only when it differs by more than the dead zone, so steady input
    // does not call setSpeed on every run.
    if (std::fabs(chosen->getSpeed() - rate) > DEAD_ZONE)
        chosen->setSpeed(rate, true);
    data->actor->enqueueAnimation(chosen);
}

boost::shared_ptr<animations::Animation> Move::chooseClip(float rate, float& chosenRate) const
{
    // Diagonal clips take priority, then the plain forward clip. A missing diagonal falls back to
    // the forward clip.
    chosenRate = rate;
    if (forward && left && leftClip)
        return leftClip;
    if (forward && right && rightClip)
        return rightClip;
    if (forward)
        return clip;
    // Backing diagonally plays the opposite forward diagonal in reverse. Example: backing left
    // plays the right clip at -0.5 times the rate, so a rate of 1.5 becomes -0.75.
    chosenRate = BACKWARD_RATE * rate;
    if (backward && left && rightClip)
        return rightClip;
    if (backward && right && leftClip)
        return leftClip;
    if (backward)
        return clip;
    // Pure sideways motion plays at the positive rate. With no flags set, or with a missing
    // sideways clip, the forward clip plays.
    chosenRate = rate;
    if (left && sidewaysLeftClip)
        return sidewaysLeftClip;
    if (right && sidewaysRightClip)
        return sidewaysRightClip;
    return clip;
}

} // namespace generic_character
