#pragma once

#include <deque>

#include <boost/shared_ptr.hpp>

#include "engine/world/animations/Animation.h"

namespace animations
{

// Plays the animations queued on one entity one after the other, cross-fading
// from each to the next over the outgoing one's morphing time.
class AnimationHandler
{
public:
    virtual ~AnimationHandler() = default;

    // An animation the handler already holds is not queued again.
    void enqueue(boost::shared_ptr<Animation> animation);
    void update(float elapsed);

    boost::shared_ptr<Animation> getCurrent() const { return current; }
    boost::shared_ptr<Animation> getNext() const { return next; }

private:
    void advance();
    // Skips interruptible animations that already have a successor in the queue.
    boost::shared_ptr<Animation> take();
    void crossFade(float elapsed);
    static void drop(const boost::shared_ptr<Animation>& animation);

    std::deque<boost::shared_ptr<Animation>> queue;
    boost::shared_ptr<Animation> current;
    boost::shared_ptr<Animation> next;
};

} // namespace animations
