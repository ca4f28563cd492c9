#pragma once

#include <string>

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/signals2/signal.hpp>

#include "engine/world/animations/AnimationData.h"

namespace Ogre
{
class AnimationState;
}

namespace audio
{
class Sound;
}

namespace animations
{

// A clip bound to one renderer entity. A negative speed plays it backwards,
// from its end to its start.
class Animation
{
public:
    Animation(const AnimationData& data, Ogre::AnimationState* state, boost::shared_ptr<audio::Sound> sound);
    virtual ~Animation();

    std::string getName() const { return name; }
    std::string getClipName() const { return clipName; }
    float getMorphingTime() const { return morphingTime; }

    // Counted from the end while playing backwards.
    void setTimePosition(float time);
    float getSpeed() const { return speed; }
    // Turning round jumps to the end the clip now starts from.
    void setSpeed(float newSpeed, bool playSound);
    // Stops the present sound; the new one is not started.
    void setSound(boost::shared_ptr<audio::Sound> newSound);
    // Replaces the previous callback: an animation has at most one.
    void connectEnded(const boost::function<void()>& callback);

    bool isEnabled() const;
    bool isInterruptible() const { return interruptible; }
    bool hasEnded() const;

    void start();
    void stop();
    void setWeight(float weight);
    float getWeight() const;

    void pauseSound();
    void resumeSound();

    // Advances the clip; run by the handler only.
    void update(float elapsed);

    // Set while a handler holds the animation (waiting, next or current).
    bool isQueued() const { return queued; }
    void setQueued(bool value) { queued = value; }

private:
    boost::signals2::signal<void()> ended;
    boost::signals2::connection endedConnection;
    Ogre::AnimationState* state;
    boost::shared_ptr<audio::Sound> sound;
    std::string name;
    std::string clipName;
    float morphingTime;
    float speed = 1;
    bool interruptible;
    bool queued = false;
    bool soundEnabled = true;
};

} // namespace animations
