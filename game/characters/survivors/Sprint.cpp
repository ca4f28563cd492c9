/*
 * Running action. setDirection turns stick input into a scaled world direction, and run applies it
 * as walk velocity with a strafe or forward clip. updateStamina, called by the sprint system,
 * drains or refills the Stamina and ends the run with a gasp when it is empty. run sets sprinting,
 * so the run lasts from run until stamina or setSprinting ends it.
 */
#include "game/characters/survivors/Sprint.h"

#include <cmath>
#include "engine/core/algebra/Scalar.h"
#include "engine/media/audio/Sound.h"
#include "engine/world/animations/Animation.h"
#include "engine/world/generic_character/CharacterData.h"
#include "engine/world/old_entities/Actor.h"

namespace tolvek
{

namespace
{
const float DEAD_ZONE = 0.0001f;

boost::shared_ptr<animations::Animation> find(const generic_character::CharacterData& data, const std::string& name)
{
    // An empty name gives no clip, and run then falls back to the first clip.
    return name.empty() ? boost::shared_ptr<animations::Animation>() : data.actor->getAnimation(name);
}
} // namespace

Sprint::Sprint(boost::shared_ptr<generic_character::CharacterData> data, const std::string& firstClip,
               const std::string& secondClip, const std::string& thirdClip, float speed,
               boost::shared_ptr<audio::Sound> gasp)
    : Action(data, firstClip), secondClip(find(*data, secondClip)), thirdClip(find(*data, thirdClip)),
      stamina(new Stamina), speed(speed), gasp(gasp)
{
}

Sprint::~Sprint() = default;

void Sprint::setDirection(float sideways, float forward)
{
    positiveStrafe = sideways > DEAD_ZONE;
    negativeStrafe = sideways < -DEAD_ZONE;

    // The magnitude multiplies the active axes: sideways 0.5 and forward 0.8 give 0.4 along the
    // normalised forward-plus-left sum; sideways 0.5 alone gives 0.5 along left.
    float magnitude = 1;
    float s = 0;
    float f = 0;
    if (std::fabs(sideways) > DEAD_ZONE)
    {
        magnitude = std::fabs(sideways);
        s = algebra::sign(sideways);
    }
    if (std::fabs(forward) > DEAD_ZONE)
    {
        magnitude *= std::fabs(forward);
        f = algebra::sign(forward);
    }
    const old_entities::Actor& actor = *data->actor;
    direction = magnitude * algebra::normalised(f * actor.getDirection() + s * actor.getLeftDirection());
}

void Sprint::run()
{
    sprinting = true;
    data->actor->setWalkVelocity(speed * direction);
    // In the air the velocity still applies, but no clip is queued.
    if (data->inAir)
        return;
    if (positiveStrafe && thirdClip)
        data->actor->enqueueAnimation(thirdClip);
    else if (negativeStrafe && secondClip)
        data->actor->enqueueAnimation(secondClip);
    else
        playAnimation();
}

void Sprint::updateStamina(float seconds)
{
    if (!sprinting)
    {
        stamina->regenerate(seconds);
        return;
    }
    stamina->drain(seconds);
    // A hidden survivor cannot be heard gasping, so it keeps running until shown.
    if (data->actor->isVisible() && stamina->isEmpty())
    {
        if (gasp)
            gasp->play();
        sprinting = false;
    }
}

} // namespace tolvek
