/*
 * Tests the animation layer on the puppet from PuppetFixture: AnimationBuilder turning script
 * entries into AnimationData with defaults, AnimationFactory finding clips, Animation ending,
 * direction and sound, and AnimationHandler's queue, cross-fades and interrupt rules. The make
 * helper fills AnimationData and creates the animation through the factory with the fixture's
 * entity and sound source. Each test gets a new handler, and handler.update both advances time and
 * switches between queued animations.
 */
#include <functional>
#include <stdexcept>
#include <string>

#include <boost/make_shared.hpp>
#include <OgreAnimationState.h>
#include <gtest/gtest.h>

#include "engine/core/parser/ScriptText.h"
#include "engine/world/animations/Animation.h"
#include "engine/world/animations/AnimationBuilder.h"
#include "engine/world/animations/AnimationFactory.h"
#include "engine/world/animations/AnimationHandler.h"
#include "engine/world/animations/PuppetFixture.h"
#include "harness/ErrorText.h"

// Definition of the fixture's shared renderer pointer, which SetUpTestSuite sets and
// TearDownTestSuite clears.
HeadlessOgre* PuppetFixture::ogre = nullptr;

using harness::errorOf;

namespace
{

// Returns the first top-level node of the parsed text, which is the animation entry itself; the
// text must contain at least one entry.
boost::shared_ptr<parser::Node> entry(const std::string& text)
{
    return scriptTree(text)->children.front();
}

class AnimationsTest : public PuppetFixture
{
protected:
    // By default an animation has no morphing time, does not repeat, can be interrupted and has no
    // sound effect.
    boost::shared_ptr<animations::Animation> make(const std::string& name, const std::string& clip,
                                                  float morphingTime = 0, bool repeat = false,
                                                  bool interrupt = true)
    {
        animations::AnimationData data;
        data.name = name;
        data.clipName = clip;
        // Clips of the puppet's own skeleton are found there; "dance" only in the linked one.
        data.skeleton = "puppet_extra";
        data.soundEffect = "none";
        data.morphingTime = morphingTime;
        data.repeat = repeat;
        data.interrupt = interrupt;
        return animations::AnimationFactory().create(boost::make_shared<animations::AnimationData>(data), entity,
                                                     soundSource);
    }

    animations::AnimationHandler handler;
};

} // namespace

TEST(AnimationBuilder, FillsDefaultsAndReadsEveryKey)
{
    animations::AnimationBuilder builder;
    // An empty entry uses its own name as the clip name, the skeleton "self" and the sound "none",
    // with no morphing, no repeat, and interrupt set.
    boost::shared_ptr<animations::AnimationData> bare = builder.build(entry("animation wave { }"));
    EXPECT_EQ("wave", bare->name);
    EXPECT_EQ("wave", bare->clipName);
    EXPECT_EQ("self", bare->skeleton);
    EXPECT_EQ("none", bare->soundEffect);
    EXPECT_EQ(0, bare->morphingTime);
    EXPECT_FALSE(bare->repeat);
    EXPECT_TRUE(bare->interrupt);

    boost::shared_ptr<animations::AnimationData> full = builder.build(
        entry("animation greet { clip_name wave skeleton extra.skeleton sound_effect hi.ogg morphing_time 0.5 "
              "repeat true interrupt false }"));
    EXPECT_EQ("greet", full->name);
    EXPECT_EQ("wave", full->clipName);
    EXPECT_EQ("extra.skeleton", full->skeleton);
    EXPECT_EQ("hi.ogg", full->soundEffect);
    EXPECT_FLOAT_EQ(0.5f, full->morphingTime);
    EXPECT_TRUE(full->repeat);
    EXPECT_FALSE(full->interrupt);

    // An entry whose type is not "animation" is rejected with this exact message.
    EXPECT_EQ("Animation script entries must have type equal to \"animation\"!",
              errorOf([&] { builder.build(entry("clip wave { }")); }));
}

TEST_F(AnimationsTest, FindsClipsInTheOwnSkeletonOrInALinkedOne)
{
    boost::shared_ptr<animations::Animation> idle = make("idle", "idle", 0, true);
    EXPECT_EQ("idle", idle->getName());
    EXPECT_FALSE(idle->isEnabled());
    EXPECT_FALSE(idle->hasEnded());

    animations::AnimationData dance;
    dance.name = "dance";
    dance.clipName = "dance";
    dance.skeleton = "puppet_extra";
    boost::shared_ptr<animations::Animation> linked = animations::AnimationFactory().create(
        boost::make_shared<animations::AnimationData>(dance), entity, soundSource);
    EXPECT_EQ("dance", linked->getName());
    EXPECT_FLOAT_EQ(2.0f, entity->getAnimationState("dance")->getLength());

    // A clip found in neither skeleton fails with a message naming both the clip and the skeleton.
    animations::AnimationData missing = dance;
    missing.clipName = "fly";
    missing.skeleton = "self";
    EXPECT_EQ("Couldn't find or load animation fly from skeleton self", errorOf([&] {
                  animations::AnimationFactory().create(boost::make_shared<animations::AnimationData>(missing),
                                                        entity, soundSource);
              }));
}

TEST_F(AnimationsTest, OneShotsEndOnceInEitherDirectionAndLoopsNever)
{
    boost::shared_ptr<animations::Animation> wave = make("wave", "wave");
    boost::shared_ptr<animations::Animation> idle = make("idle", "idle", 0, true);
    int waveEnds = 0;
    int idleEnds = 0;
    wave->connectEnded([&] { ++waveEnds; });
    idle->connectEnded([&] { ++idleEnds; });
    wave->start();
    idle->start();
    // The wave clip is 0.5 s long, so ten 0.1 s steps run past its end, yet its end signal fires
    // only once; the looping idle never fires.
    for (int i = 0; i < 10; ++i)
    {
        wave->update(0.1f);
        idle->update(0.1f);
    }
    EXPECT_EQ(1, waveEnds);
    EXPECT_EQ(0, idleEnds);

    // Backwards the clip starts at its end and ends at its start.
    wave->setSpeed(-1, false);
    EXPECT_FLOAT_EQ(0.5f, entity->getAnimationState("wave")->getTimePosition());
    EXPECT_FALSE(wave->hasEnded());
    wave->setTimePosition(0.1f);
    EXPECT_FLOAT_EQ(0.4f, entity->getAnimationState("wave")->getTimePosition());
    for (int i = 0; i < 5; ++i)
        wave->update(0.1f);
    EXPECT_EQ(2, waveEnds);
    wave->setSpeed(1, false);
    EXPECT_FLOAT_EQ(0, entity->getAnimationState("wave")->getTimePosition());
}

TEST_F(AnimationsTest, TurningRoundStopsTheSoundAndHidingSilencesIt)
{
    boost::shared_ptr<animations::Animation> walk = make("walk", "walk", 0, true);
    auto sound = boost::make_shared<harness::FakeSound>();
    walk->setSound(sound);
    walk->start();
    EXPECT_EQ(1, sound->starts);
    // Changing speed without reversing leaves the sound playing, but reversing with false stops
    // it.
    walk->setSpeed(2, true);
    EXPECT_EQ(1, sound->starts); // still playing, so not started again
    walk->setSpeed(-1, false);
    EXPECT_FALSE(sound->playing);

    walk->pauseSound();
    // A sound that was paused stays silent through a speed change until resumeSound is called.
    walk->setSpeed(-2, true);
    EXPECT_FALSE(sound->playing);
    walk->resumeSound();
    EXPECT_TRUE(sound->playing);
    walk->stop();
    EXPECT_FALSE(sound->playing);
    walk->resumeSound();
    EXPECT_FALSE(sound->playing); // a stopped clip keeps quiet
}

TEST_F(AnimationsTest, TheFirstQueuedAnimationPlaysAtFullWeight)
{
    boost::shared_ptr<animations::Animation> idle = make("idle", "idle", 0.5f, true);
    // With nothing outgoing there is nothing to fade from, so the first animation plays at weight
    // 1 despite its 0.5 s morphing time.
    handler.enqueue(idle);
    handler.update(0.1f);
    EXPECT_EQ(idle, handler.getCurrent());
    EXPECT_TRUE(idle->isEnabled());
    EXPECT_FLOAT_EQ(1, idle->getWeight());

    // The current animation cannot be queued again.
    handler.enqueue(idle);
    handler.update(0.1f);
    EXPECT_EQ(idle, handler.getCurrent());
    EXPECT_FALSE(handler.getNext());
}

TEST_F(AnimationsTest, CrossFadesOverTheOutgoingMorphingTime)
{
    boost::shared_ptr<animations::Animation> idle = make("idle", "idle", 0.5f, true);
    boost::shared_ptr<animations::Animation> walk = make("walk", "walk", 0, true);
    handler.enqueue(idle);
    handler.update(0.1f);
    handler.enqueue(walk);
    // The fade uses idle's morphing time of 0.5 s: after 0.125 s idle weighs 1 - 0.125 / 0.5 =
    // 0.75 and walk weighs 0.25; after 0.375 s walk weighs 0.75, and at 0.5 s walk takes over at
    // full weight.
    handler.update(0.125f);
    EXPECT_FLOAT_EQ(0.75f, idle->getWeight());
    EXPECT_FLOAT_EQ(0.25f, walk->getWeight());
    EXPECT_TRUE(walk->isEnabled());
    handler.update(0.25f);
    EXPECT_EQ(idle, handler.getCurrent());
    EXPECT_FLOAT_EQ(0.75f, walk->getWeight());
    handler.update(0.125f); // brings the weight to 0
    EXPECT_EQ(walk, handler.getCurrent());
    EXPECT_FALSE(handler.getNext());
    EXPECT_FLOAT_EQ(1, walk->getWeight());
    // The outgoing animation is disabled and removed from the queue once it is replaced.
    EXPECT_FALSE(idle->isEnabled());
    EXPECT_FALSE(idle->isQueued());

    // Without a morphing time the switch comes in the update that picks the next one.
    handler.enqueue(idle);
    handler.update(0.01f);
    EXPECT_EQ(idle, handler.getCurrent());
}

TEST_F(AnimationsTest, OfInterruptibleAnimationsQueuedTogetherOnlyTheLastPlays)
{
    boost::shared_ptr<animations::Animation> idle = make("idle", "idle", 0, true);
    boost::shared_ptr<animations::Animation> walk = make("walk", "walk", 0, true);
    boost::shared_ptr<animations::Animation> wave = make("wave", "wave");
    boost::shared_ptr<animations::Animation> dance = make("dance", "dance", 0, true);
    handler.enqueue(idle);
    handler.update(0.1f);
    int started = 0;
    handler.enqueue(walk);
    handler.enqueue(wave);
    // Three interruptible animations are queued before one update, so walk and wave are dropped
    // without ever being enabled.
    handler.enqueue(dance);
    handler.update(0.1f);
    // The bools count as 0 or 1, so started is the number of skipped animations that were enabled.
    started += walk->isEnabled() + wave->isEnabled();
    EXPECT_EQ(0, started);
    EXPECT_FALSE(walk->isQueued());
    EXPECT_FALSE(wave->isQueued());
    EXPECT_EQ(dance, handler.getCurrent());
}

TEST_F(AnimationsTest, ANonInterruptibleAnimationPlaysToItsEndFirst)
{
    // greet plays the 0.5 s wave clip once and cannot be interrupted, so idle waits in the queue
    // until greet ends.
    boost::shared_ptr<animations::Animation> greet = make("greet", "wave", 0, false, false);
    boost::shared_ptr<animations::Animation> idle = make("idle", "idle", 0, true);
    boost::shared_ptr<animations::Animation> walk = make("walk", "walk", 0, true);
    handler.enqueue(greet);
    handler.update(0.1f);
    // Neither skipped nor faded while it plays.
    handler.enqueue(idle);
    handler.update(0.1f);
    EXPECT_EQ(greet, handler.getCurrent());
    EXPECT_FLOAT_EQ(1, greet->getWeight());
    handler.update(0.2f);
    EXPECT_EQ(greet, handler.getCurrent());
    handler.update(0.2f); // the clip reaches its end of 0.5 s
    // The switch to idle happens in the update after the one in which greet ended.
    handler.update(0.01f);
    EXPECT_EQ(idle, handler.getCurrent());

    // A non-interruptible loop never gives way.
    boost::shared_ptr<animations::Animation> spin = make("spin", "dance", 0, true, false);
    animations::AnimationHandler second;
    second.enqueue(spin);
    second.update(0.1f);
    second.enqueue(walk);
    // 50 steps of 0.1 s is 5 s; a loop that cannot be interrupted never ends, so walk never
    // becomes current.
    for (int i = 0; i < 50; ++i)
        second.update(0.1f);
    EXPECT_EQ(spin, second.getCurrent());
}

TEST_F(AnimationsTest, ANonInterruptibleNextAnimationIsNotReplaced)
{
    // Idle's 1 s morphing time keeps greet waiting as the next animation long enough for walk to
    // be queued behind it.
    boost::shared_ptr<animations::Animation> idle = make("idle", "idle", 1.0f, true);
    boost::shared_ptr<animations::Animation> greet = make("greet", "wave", 0, false, false);
    boost::shared_ptr<animations::Animation> walk = make("walk", "walk", 0, true);
    handler.enqueue(idle);
    handler.update(0.1f);
    handler.enqueue(greet);
    handler.update(0.1f);
    handler.enqueue(walk);
    handler.update(0.1f);
    // A next animation that cannot be interrupted keeps its place, and walk is left queued behind
    // it.
    EXPECT_EQ(greet, handler.getNext());
    EXPECT_TRUE(walk->isQueued());
}
