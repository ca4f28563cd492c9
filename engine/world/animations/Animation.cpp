/*
 * Wraps a renderer AnimationState with an optional sound and a direction taken from the sign of
 * the speed. setTimePosition, start, setSpeed and hasEnded mirror the clip's time while the speed
 * is negative, so backwards play runs from the clip's length down to 0. update advances the state
 * by elapsed times speed and fires the ended signal on the step where a non-looping clip reaches
 * its end. pauseSound and resumeSound set whether start, setSpeed and resumeSound may play the
 * sound.
 */
#include "engine/world/animations/Animation.h"

#include <OgreAnimationState.h>

#include "engine/core/algebra/Scalar.h"
#include "engine/media/audio/Sound.h"

namespace animations
{

Animation::Animation(const AnimationData& data, Ogre::AnimationState* state, boost::shared_ptr<audio::Sound> sound)
    : state(state), sound(sound), name(data.name), clipName(data.clipName), morphingTime(data.morphingTime),
      interruptible(data.interrupt)
{
}

Animation::~Animation()
{
    // Disconnects the callback set through connectEnded.
    endedConnection.disconnect();
}

void Animation::setTimePosition(float time)
{
    // Example: length 2 and time 0.5 at speed -1 set the position to 1.5.
    state->setTimePosition(speed >= 0 ? time : state->getLength() - time);
}

void Animation::setSpeed(float newSpeed, bool playSound)
{
    const float oldSign = algebra::sign(speed);
    const float newSign = algebra::sign(newSpeed);
    // The position jumps only on a change of direction; a speed of the same sign keeps it.
    if (newSign > 0 && oldSign < 0)
    {
        state->setTimePosition(0);
        if (sound)
            sound->stop();
    }
    else if (newSign < 0 && oldSign > 0)
    {
        state->setTimePosition(state->getLength());
        if (sound)
            sound->stop();
    }
    speed = newSpeed;
    if (playSound && sound && soundEnabled && state->getEnabled())
        sound->play();
}

void Animation::setSound(boost::shared_ptr<audio::Sound> newSound)
{
    if (sound)
        sound->stop();
    sound = newSound;
}

void Animation::connectEnded(const boost::function<void()>& callback)
{
    endedConnection.disconnect();
    endedConnection = ended.connect(callback);
}

bool Animation::isEnabled() const
{
    return state->getEnabled();
}

bool Animation::hasEnded() const
{
    if (state->getLoop())
        return false;
    if (speed >= 0)
        return state->hasEnded();
    // Backwards, the clip ends on reaching 0; the state's own hasEnded looks only at the forward
    // end.
    return state->getTimePosition() <= 0;
}

void Animation::start()
{
    state->setTimePosition(speed >= 0 ? 0 : state->getLength());
    state->setEnabled(true);
    if (sound && soundEnabled)
        sound->play();
}

void Animation::stop()
{
    state->setWeight(0);
    state->setEnabled(false);
    if (sound)
        sound->stop();
}

void Animation::setWeight(float weight)
{
    state->setWeight(weight);
}

float Animation::getWeight() const
{
    return state->getWeight();
}

void Animation::pauseSound()
{
    soundEnabled = false;
    if (sound)
        sound->pause();
}

void Animation::resumeSound()
{
    soundEnabled = true;
    if (sound && state->getEnabled())
        sound->play();
}

void Animation::update(float elapsed)
{
    if (!state->getEnabled())
        return;
    // Checked before the step, so the signal fires on the frame the end is reached, not on every
    // later frame.
    const bool wasEnded = hasEnded();
    state->addTime(elapsed * speed);
    if (!wasEnded && !state->getLoop() && hasEnded())
        ended();
}

} // namespace animations
