/*
 * Keeps a queue plus a current and a next animation. Each update advances both, moves queued
 * entries into current or next, and cross-fades current's weight down and next's up over current's
 * morphing time. The queued flag on each animation marks that this handler holds it.
 */
#include "engine/world/animations/AnimationHandler.h"

namespace animations
{

void AnimationHandler::enqueue(boost::shared_ptr<Animation> animation)
{
    if (!animation || animation->isQueued())
        return;
    animation->setQueued(true);
    queue.push_back(animation);
}

void AnimationHandler::update(float elapsed)
{
    // Copies: an ended callback may queue animations while these run.
    const boost::shared_ptr<Animation> playing = current;
    const boost::shared_ptr<Animation> following = next;
    if (playing)
        playing->update(elapsed);
    if (following)
        following->update(elapsed);
    if (!queue.empty())
        advance();
    if (next && next != current)
        crossFade(elapsed);
}

void AnimationHandler::advance()
{
    if (!current)
    {
        // The first animation starts at full weight, without a fade.
        current = take();
        current->start();
        current->setWeight(1);
        return;
    }
    // A non-interruptible next keeps its place; the queue waits until it becomes current.
    if (next && !next->isInterruptible())
        return;
    if (next)
        drop(next);
    next = take();
}

boost::shared_ptr<Animation> AnimationHandler::take()
{
    for (;;)
    {
        boost::shared_ptr<Animation> front = queue.front();
        queue.pop_front();
        // Example: with A, B and C queued and all interruptible, A and B are stopped and C is
        // returned.
        if (!front->isInterruptible() || queue.empty())
            return front;
        drop(front);
    }
}

void AnimationHandler::crossFade(float elapsed)
{
    // A non-interruptible current keeps full control until it ends or is disabled.
    if (current->isEnabled() && !current->isInterruptible() && !current->hasEnded())
        return;
    if (!next->isEnabled())
        next->start();
    const float morphingTime = current->getMorphingTime();
    // Example: weight 1, morphing time 0.5 and elapsed 0.1 give 0.8; a morphing time of 0 switches
    // at once.
    const float faded = morphingTime > 0 ? current->getWeight() - elapsed / morphingTime : 0;
    if (faded > 0)
    {
        current->setWeight(faded);
        next->setWeight(1 - faded);
        return;
    }
    drop(current);
    next->setWeight(1);
    current = next;
    next.reset();
}

void AnimationHandler::drop(const boost::shared_ptr<Animation>& animation)
{
    animation->setQueued(false);
    animation->stop();
}

} // namespace animations
