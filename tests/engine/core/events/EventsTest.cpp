/*
 * Checks the event layer. An EventHandler gathers frame time and runs handle once that time
 * reaches one period of its frequency. An EventSystem runs its handlers and then its events on
 * each update, and EventSequence, EventDelayer and EventFunction build timed steps out of events.
 * RecordingHandler and RecordingEvent log every call, and their onHandle and onUpdate hooks let a
 * test add or remove things from inside a running update. The system calls start when an event is
 * added, asks isFinished after each update, and calls end and drops an event once it is finished.
 */
#include <string>
#include <vector>

#include <boost/bind/bind.hpp>
#include <boost/function.hpp>
#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "engine/core/events/EventDelayer.h"
#include "engine/core/events/EventFunction.h"
#include "engine/core/events/EventSequence.h"
#include "engine/core/events/EventSystem.h"

using events::EventSystem;

namespace
{

// Records every run with the time it was given.
class RecordingHandler : public events::EventHandler
{
public:
    explicit RecordingHandler(float frequency, bool result = true)
        : events::EventHandler(frequency), result(result)
    {
    }

    // Returns result so that a test can make the handler end the frame by returning false.
    bool handle(float elapsed) override
    {
        runs.push_back(elapsed);
        if (onHandle)
            onHandle();
        return result;
    }

    std::vector<float> runs;
    boost::function<void()> onHandle;
    bool result;
};

// Writes "<name> start", "<name> update", "<name> end" to a shared log and is
// finished after a number of updates.
class RecordingEvent : public events::Event
{
public:
    RecordingEvent(std::vector<std::string>& log, std::string name, int updatesToFinish)
        : log(log), name(name), updatesToFinish(updatesToFinish)
    {
    }

    void start() override { log.push_back(name + " start"); }
    void update(float) override
    {
        log.push_back(name + " update");
        --updatesToFinish;
        if (onUpdate)
            onUpdate();
    }
    void end() override { log.push_back(name + " end"); }
    // Logs each question, so the logs show when the system or a sequence checks whether the event
    // has ended.
    bool isFinished() override
    {
        log.push_back(name + " asked");
        // A count of 1 finishes after one update; a count of 0 or less is finished before any
        // update.
        return updatesToFinish <= 0;
    }

    std::vector<std::string>& log;
    std::string name;
    int updatesToFinish;
    boost::function<void()> onUpdate;
};

} // namespace

TEST(EventHandler, RunsAtItsOwnFrequency)
{
    struct Case
    {
        float frequency;
        float frameTime;
        int frames;
        std::vector<int> runFrames; // 1-based frames in which handle ran
        float runTime;
    };
    // The period is 1/frequency. At 20 Hz (0.05 s) with 0.016 s frames, the gathered time is 0.048
    // after frame 3 and 0.064 after frame 4. So handle runs in frame 4 with 0.064, the count
    // restarts from zero, and it runs again in frame 8. A 1 s frame gives a single run of 1.0, not
    // several, and zero-length frames never run.
    const Case cases[] = {
        {20, 0.016f, 8, {4, 8}, 0.064f},
        {60, 0.01f, 6, {2, 4, 6}, 0.02f},
        {30, 1.0f, 1, {1}, 1.0f},
        {60, 0.0f, 100, {}, 0},
    };
    for (const Case& c : cases)
    {
        RecordingHandler handler(c.frequency);
        std::vector<int> runFrames;
        for (int frame = 1; frame <= c.frames; ++frame)
        {
            std::size_t before = handler.runs.size();
            // update returns true even in frames where handle does not run.
            EXPECT_TRUE(handler.update(c.frameTime));
            if (handler.runs.size() > before)
                runFrames.push_back(frame);
        }
        EXPECT_EQ(runFrames, c.runFrames) << c.frequency << " Hz";
        for (float run : handler.runs)
            EXPECT_NEAR(run, c.runTime, 1e-6f) << c.frequency << " Hz";
    }
}

TEST(EventHandler, ChangingTheFrequencyKeepsTheGatheredTime)
{
    RecordingHandler handler(20);
    handler.update(0.02f);
    handler.setFrequency(60);
    // The 0.02 s gathered under 20 Hz is below 0.05 but above the new 1/60 s period, so a
    // zero-length update runs with all of it.
    handler.update(0.0f);
    ASSERT_EQ(handler.runs.size(), 1u);
    EXPECT_FLOAT_EQ(handler.runs[0], 0.02f);
}

TEST(EventSystem, FalseFromAHandlerStopsTheFrame)
{
    std::vector<std::string> log;
    EventSystem system;
    auto stopper = boost::make_shared<RecordingHandler>(60, false);
    auto second = boost::make_shared<RecordingHandler>(60);
    system.addHandler(stopper);
    system.addHandler(second);
    system.addEvent(boost::make_shared<RecordingEvent>(log, "e", 1));

    // Handlers run before events: the stopper's false ends the frame before the second handler
    // runs and before the event is updated. "e start" comes from addEvent.
    EXPECT_FALSE(system.update(0.1f));
    EXPECT_EQ(stopper->runs.size(), 1u);
    EXPECT_TRUE(second->runs.empty());
    EXPECT_EQ(log, std::vector<std::string>({"e start"}));
}

TEST(EventSystem, HandlersMayChangeTheSystemWhileItRuns)
{
    EventSystem system;
    auto first = boost::make_shared<RecordingHandler>(60);
    auto second = boost::make_shared<RecordingHandler>(60);
    auto added = boost::make_shared<RecordingHandler>(60);
    auto twice = boost::make_shared<RecordingHandler>(60);
    // Removing a handler the system does not hold is ignored.
    system.removeHandler(first); // not held: nothing changes
    system.addHandler(first);
    system.addHandler(second);
    system.addHandler(twice);
    // A handler added twice runs twice per update.
    system.addHandler(twice);
    first->onHandle = [&] {
        system.removeHandler(first);
        system.removeHandler(second);
        system.addHandler(added);
    };

    EXPECT_TRUE(system.update(0.1f));
    EXPECT_EQ(first->runs.size(), 1u);
    // second was removed before its turn and does not run; added only runs from the next update
    // on.
    EXPECT_TRUE(second->runs.empty());
    EXPECT_TRUE(added->runs.empty());
    EXPECT_EQ(twice->runs.size(), 2u);

    EXPECT_TRUE(system.update(0.1f));
    EXPECT_EQ(first->runs.size(), 1u);
    EXPECT_EQ(added->runs.size(), 1u);
    EXPECT_EQ(twice->runs.size(), 4u);
}

TEST(EventSystem, EventsMayChangeTheSystemWhileItRuns)
{
    std::vector<std::string> log;
    EventSystem system;
    auto self = boost::make_shared<RecordingEvent>(log, "self", 1);
    auto victim = boost::make_shared<RecordingEvent>(log, "victim", 5);
    auto late = boost::make_shared<RecordingEvent>(log, "late", 1);
    self->onUpdate = [&] {
        system.removeEvent(self);
        system.removeEvent(victim);
        system.addEvent(late);
    };
    system.addEvent(self);
    system.addEvent(victim);
    log.clear();

    EXPECT_TRUE(system.update(0.1f));
    // Unlike handlers, events removed during an update still finish that update. victim is updated
    // and asked, and self, done after one update, is asked and ended. late is started as soon as
    // it is added.
    EXPECT_EQ(log, std::vector<std::string>({"self update", "late start", "self asked", "self end",
                                             "victim update", "victim asked"}));
    log.clear();
    EXPECT_TRUE(system.update(0.1f));
    // victim was removed without end being called, while late is updated, asked and ended in a
    // single update.
    EXPECT_EQ(log, std::vector<std::string>({"late update", "late asked", "late end"}));
}

TEST(EventSystem, DelayedFunctionTimeline)
{
    EventSystem system;
    int calls = 0;
    auto sequence = boost::make_shared<events::EventSequence>();
    auto delayer = boost::make_shared<events::EventDelayer>(2);
    sequence->events.add(delayer);
    sequence->events.add(boost::make_shared<events::EventFunction>([&] { ++calls; }));
    system.addEvent(sequence);

    for (int frame = 1; frame <= 3; ++frame)
    {
        system.update(0.5f);
        EXPECT_EQ(calls, 0) << "frame " << frame;
        EXPECT_FALSE(sequence->isFinished());
    }
    // Four 0.5 s updates make up the 2 s delay. The sequence then starts the function step in that
    // same update, which calls the function.
    system.update(0.5f); // 2 s gathered: the delayer ends and the function runs
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(delayer->isFinished());
    EXPECT_FALSE(sequence->isFinished());
    // The test's own reference shows whether the system still keeps the sequence.
    EXPECT_EQ(sequence.use_count(), 2); // still held by the system

    system.update(0.5f); // the function step ends, and with it the sequence
    EXPECT_TRUE(sequence->isFinished());
    // The finished sequence has been dropped by the system, leaving the test's pointer as the only
    // one.
    EXPECT_EQ(sequence.use_count(), 1);
    EXPECT_EQ(calls, 1);
}

TEST(EventSystem, FunctionRunsWhenAddedAndLeavesOnTheNextUpdate)
{
    EventSystem system;
    int calls = 0;
    auto function = boost::make_shared<events::EventFunction>([&] { ++calls; });
    system.addEvent(function);
    // The function runs in start, and addEvent calls start at once.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(function.use_count(), 2);
    // Being finished from the start, the function is dropped on the next update, even one of zero
    // time, without running again.
    system.update(0);
    EXPECT_EQ(function.use_count(), 1);
    EXPECT_EQ(calls, 1);

    events::EventFunction empty{boost::function<void()>()};
    // An empty boost::function throws bad_function_call when called, and start calls it.
    EXPECT_THROW(empty.start(), boost::bad_function_call);
}

TEST(EventSequence, StepsRunOneAfterAnother)
{
    std::vector<std::string> log;
    events::EventSequence sequence;
    sequence.events.add(boost::make_shared<RecordingEvent>(log, "a", 1));
    sequence.events.add(boost::make_shared<RecordingEvent>(log, "b", 2));
    sequence.start();
    for (int frame = 0; frame < 3; ++frame)
        sequence.update(0.1f);
    // On each update the sequence updates its current step and asks whether it has finished. A
    // finished step is ended and the next one started in that same update, so b starts in the
    // first update and needs two more.
    EXPECT_EQ(log, std::vector<std::string>({"a start", "a update", "a asked", "a end", "b start",
                                             "b update", "b asked", "b update", "b asked", "b end"}));
    EXPECT_TRUE(sequence.isFinished());

    events::EventSequence empty;
    empty.start();
    // A sequence with no steps is finished as soon as it starts, and updating it must not fail.
    EXPECT_TRUE(empty.isFinished());
    empty.update(0.1f);
}

TEST(EventDelayer, ZeroDelayIsFinishedAfterOneUpdate)
{
    events::EventDelayer delayer(0);
    delayer.start();
    // Even a zero delay takes one update to finish.
    delayer.update(0);
    EXPECT_TRUE(delayer.isFinished());

    events::EventDelayer restarted(1);
    restarted.start();
    restarted.update(1);
    EXPECT_TRUE(restarted.isFinished());
    // start resets the gathered time, so a finished delayer counts its delay again.
    restarted.start();
    EXPECT_FALSE(restarted.isFinished());
}
