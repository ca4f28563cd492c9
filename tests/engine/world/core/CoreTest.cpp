/*
 * Drives core::Core through its named event, input and sound systems and the states that name
 * them. It checks error texts, what a state switch pauses and resumes, which systems run in a
 * frame, how the listener follows the camera and how the loop ends. The doubles record what the
 * engine asks of them: events and handlers count their calls, the input handler logs each frame
 * time and can end the loop at a chosen frame, and the attenuator logs listener positions by
 * system. Tests advance time either through run(), which loops until some handler returns false,
 * or through frame(), which hands one frame straight to frameStarted.
 */
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>
#include <Ogre.h>
#include <SFML/Audio/Listener.hpp>

#include "engine/core/algebra/Vector3d.h"
#include "engine/core/events/Event.h"
#include "engine/core/events/EventHandler.h"
#include "engine/core/events/EventSystem.h"
#include "engine/media/audio/Sound.h"
#include "engine/media/audio/SoundAttenuator.h"
#include "engine/media/audio/SoundSource.h"
#include "engine/media/graphics/GraphicsSystem.h"
#include "engine/media/input/InputHandler.h"
#include "engine/media/input/InputSystem.h"
#include "engine/world/core/CoreState.h"
#include "engine/world/core/CoreFixture.h"
#include "harness/ErrorText.h"

using algebra::Vector3d;
using core::CoreState;
using harness::errorOf;

namespace
{

// An event that never finishes, so it stays in its system and is updated on every frame that
// system runs; with failure set it throws after counting, which lets a test see the exception
// leave run().
class CountingEvent : public events::Event
{
public:
    void update(float) override
    {
        ++updates;
        if (failure)
            throw std::runtime_error(failure);
    }
    bool isFinished() override { return false; }

    int updates = 0;
    // Message for the thrown error; null keeps update from throwing.
    const char* failure = nullptr;
};

// handle returns false on its stopAtRun-th call; with the default 0 the incremented counter is at
// least 1 and never equals 0, so such a handler never stops the loop.
class CountingHandler : public events::EventHandler
{
public:
    explicit CountingHandler(float frequency, int stopAtRun = 0) : EventHandler(frequency), stopAtRun(stopAtRun) {}
    bool handle(float) override { return ++runs != stopAtRun; }

    int runs = 0;
    int stopAtRun;
};

// Records every frame time and pause; its update ends the loop at the given frame.
class RecordingInputHandler : public input::InputHandler
{
public:
    explicit RecordingInputHandler(int stopAtFrame = 0) : stopAtFrame(stopAtFrame) {}
    // Answers false once the stopAtFrame-th frame time is recorded, e.g. with 3 the third update
    // returns false; 0 never matches a size of at least 1, so the loop goes on.
    bool update(float dt) override
    {
        frameTimes.push_back(dt);
        return static_cast<int>(frameTimes.size()) != stopAtFrame;
    }
    void onPaused() override { ++pauses; }
    void onResumed() override { ++resumes; }

    std::vector<float> frameTimes;
    int stopAtFrame;
    int pauses = 0;
    int resumes = 0;
};

// Pairs of sound system name and listener position, in the order the attenuators were asked.
typedef std::vector<std::pair<std::string, Vector3d>> ListenerLog;

// Notes which system's listener moved where.
class RecordingAttenuator : public audio::SoundAttenuator
{
public:
    RecordingAttenuator(const std::string& system, ListenerLog& log) : system(system), log(log) {}
    // The engine hands over the listener position when it works out gains; the fixed gain of 1
    // leaves levels alone while the log records which system asked.
    float getGain(const Vector3d& listener, const Vector3d&) override
    {
        log.push_back(std::make_pair(system, listener));
        return 1.0f;
    }

private:
    std::string system;
    ListenerLog& log;
};

// The game's named systems and its states, as the program registers them.
class CoreTest : public fixtures::CoreFixture
{
protected:
    // Adds Menu and Ingame event systems, Menu, Pause and Ingame input systems and two sound
    // systems beside the engine's own Default ones, then five states.
    void addGameSystemsAndStates()
    {
        for (const char* name : {"Menu", "Ingame"})
            engine.createEventSystem(name);
        for (const char* name : {"Menu", "Pause", "Ingame"})
            engine.createInputSystem(name);
        for (const char* name : {"VoiceChat", "AmbientMusic"})
            engine.createSoundSystem(name);
        addState("Menu", "Menu", "Menu");
        addState("Pause", "Ingame", "Pause");
        addState("Ingame", "Ingame", "Ingame");
        addState("Pregame", "", "Pause");
        addState("Posgame", "", "Pause");
    }

    // Each state names at most one event system, exactly one input system and both extra sound
    // systems; an empty events string leaves the event system out, as for Pregame and Posgame.
    void addState(const std::string& name, const std::string& events, const std::string& inputs)
    {
        boost::shared_ptr<CoreState> state = boost::make_shared<CoreState>(name, true, true);
        if (!events.empty())
            state->addEventSystem(events);
        state->addInputSystem(inputs);
        state->addSoundSystem("VoiceChat");
        state->addSoundSystem("AmbientMusic");
        engine.addCoreState(state);
    }

    // Uses dt for both times of the Ogre frame event so the engine sees exactly that step; the
    // result is false when some handler asked the loop to stop.
    bool frame(float dt)
    {
        Ogre::FrameEvent event;
        event.timeSinceLastFrame = dt;
        event.timeSinceLastEvent = dt;
        return engine.frameStarted(event);
    }
};

// Default is both the starting state and a system name that takes event handlers and sound sources
// at once, with no setup by the test.
TEST_F(CoreTest, InitialiseMakesTheDefaultStateCurrentWithItsSystems)
{
    EXPECT_EQ("Default", engine.getCurrentStateName());
    EXPECT_EQ(1, initialisedSignals);
    ASSERT_TRUE(engine.getGraphicsSystem());
    EXPECT_TRUE(engine.getPhysicsSystem());
    EXPECT_TRUE(engine.getGuiSystem());
    EXPECT_TRUE(engine.getResourceFinder());
    EXPECT_TRUE(engine.getCollisionTester());
    EXPECT_TRUE(engine.getParseTreeFactory());
    EXPECT_EQ(engine.getGraphicsSystem()->getSceneManager(), engine.getSceneManager());
    EXPECT_TRUE(engine.createButtonTranslator());
    EXPECT_NO_THROW(engine.addEventHandler(boost::make_shared<CountingHandler>(60), "Default"));
    EXPECT_NO_THROW(engine.createSoundSource("Default"));
}

TEST_F(CoreTest, DuplicateAndUnknownNamesFailWithTheirTexts)
{
    boost::shared_ptr<events::EventSystem> menu = engine.createEventSystem("Menu");
    const auto handler = boost::make_shared<CountingHandler>(60);
    const auto event = boost::make_shared<CountingEvent>();
    const auto inputHandler = boost::make_shared<RecordingInputHandler>();
    ListenerLog log;
    const auto attenuator = boost::make_shared<RecordingAttenuator>("", log);
    // Each lambda must throw; errorOf runs it and yields the message, compared word for word.
    // Names are matched with case, so default is unknown.
    const std::vector<std::pair<std::function<void()>, std::string>> cases = {
        {[&] { engine.addCoreState(boost::make_shared<CoreState>("Default", true, true)); },
         "CoreState named Default already exists"},
        {[&] { engine.createEventSystem("Default"); }, "EventSystem named Default already exists"},
        {[&] { engine.createEventSystem("Menu"); }, "EventSystem named Menu already exists"},
        {[&] { engine.createInputSystem("Default"); }, "InputSystem named Default already exists"},
        {[&] { engine.createSoundSystem("Default"); }, "SoundSystem named Default already exists"},
        {[&] { engine.setCurrentState("Nowhere"); }, "Couldn't find a CoreState called Nowhere"},
        {[&] { engine.setCurrentState("default"); }, "Couldn't find a CoreState called default"},
        {[&] { engine.addEventHandler(handler, "Nowhere"); }, "Couldn't find an EventSystem called Nowhere"},
        {[&] { engine.addEvent(event, "Nowhere"); }, "Couldn't find an EventSystem called Nowhere"},
        {[&] { engine.removeEvent(event, "Nowhere"); }, "Couldn't find an EventSystem called Nowhere"},
        {[&] { engine.addInputHandler(inputHandler, "Nowhere"); }, "Couldn't find an InputSystem called Nowhere"},
        {[&] { engine.getSound("tone.ogg", "Nowhere"); }, "Couldn't find a SoundSystem called Nowhere"},
        {[&] { engine.createSoundSource("Nowhere"); }, "Couldn't find a SoundSystem called Nowhere"},
        {[&] { engine.getSoundSystemVolume("Nowhere"); }, "Couldn't find a SoundSystem called Nowhere"},
        {[&] { engine.setSoundSystemVolume(0.5f, "Nowhere"); }, "Couldn't find a SoundSystem called Nowhere"},
        {[&] { engine.addSoundAttenuator(attenuator, "Nowhere"); }, "Couldn't find a SoundSystem called Nowhere"},
    };
    for (const auto& entry : cases)
        EXPECT_EQ(entry.second, errorOf(entry.first));

    // None of the failed calls moved the current state.
    EXPECT_EQ("Default", engine.getCurrentStateName());
    // The first registration stays; a name differing in case is another name.
    engine.addEventHandler(handler, "Menu");
    // Updating the first Menu system directly runs the handler added under that name, so the
    // failed duplicate did not replace it.
    menu->update(1.0f);
    EXPECT_EQ(1, handler->runs);
    // menu is a different name, so a new system is made rather than the existing one returned.
    EXPECT_NE(menu, engine.createEventSystem("menu"));
    // The Default sound system exists from the start, so its volume can be set and read back.
    engine.setSoundSystemVolume(0.25f, "Default");
    EXPECT_FLOAT_EQ(0.25f, engine.getSoundSystemVolume("Default"));
}

TEST_F(CoreTest, AStateSwitchPausesEveryOtherSystemAndResumesThoseTheStateNames)
{
    addGameSystemsAndStates();
    engine.addResourceFolder(folder.string() + "/Resources/");
    const std::string tone = addTone("tone.ogg");
    std::map<std::string, boost::shared_ptr<input::InputSystem>> inputs;
    std::map<std::string, boost::shared_ptr<RecordingInputHandler>> handlers;
    // One recorder per input system, so every system's pauses and resumes are counted on their
    // own.
    for (const char* name : {"Default", "Menu", "Pause", "Ingame"})
    {
        handlers[name] = boost::make_shared<RecordingInputHandler>();
        engine.addInputHandler(handlers[name], name);
    }
    std::map<std::string, boost::shared_ptr<audio::Sound>> sounds;
    // Looping sounds play until their system is paused, so isPlaying later shows whether it was.
    for (const char* name : {"Default", "VoiceChat", "AmbientMusic"})
    {
        sounds[name] = engine.getSound(tone, name);
        ASSERT_TRUE(sounds[name]);
        sounds[name]->setLoop(true);
        sounds[name]->play();
    }

    // Menu names the Menu input system: the switch resumes it and pauses Pause, which it does not
    // name; Default is resumed but not paused.
    engine.setCurrentState("Menu");
    EXPECT_EQ("Menu", engine.getCurrentStateName());
    EXPECT_EQ(0, handlers["Default"]->pauses);
    EXPECT_EQ(1, handlers["Menu"]->resumes);
    EXPECT_EQ(1, handlers["Pause"]->pauses);
    EXPECT_EQ(0, handlers["Pause"]->resumes);

    // A state without the music pauses it; the "Default" sounds play on.
    boost::shared_ptr<CoreState> quiet = boost::make_shared<CoreState>("Quiet", true, true);
    quiet->addInputSystem("Ingame");
    engine.addCoreState(quiet);
    engine.setCurrentState("Quiet");
    EXPECT_TRUE(sounds["Default"]->isPlaying());
    EXPECT_FALSE(sounds["VoiceChat"]->isPlaying());
    EXPECT_FALSE(sounds["AmbientMusic"]->isPlaying());
    EXPECT_EQ(1, handlers["Ingame"]->resumes);
    // Menu's first pause came from the switch to Menu itself, which pauses systems before resuming
    // those named; this switch gives the second.
    EXPECT_EQ(2, handlers["Menu"]->pauses);

    engine.setCurrentState("Pause");
    EXPECT_TRUE(sounds["VoiceChat"]->isPlaying());
    EXPECT_TRUE(sounds["AmbientMusic"]->isPlaying());
    EXPECT_EQ(1, handlers["Pause"]->resumes);

    // Switching to the current state pauses and resumes again.
    engine.setCurrentState("Pause");
    EXPECT_EQ(2, handlers["Pause"]->resumes);
    // "Default" is named by every state and never paused.
    EXPECT_EQ(0, handlers["Default"]->pauses);
    // One resume per switch: Menu, Quiet and Pause twice.
    EXPECT_EQ(4, handlers["Default"]->resumes);
}

TEST_F(CoreTest, AStateNamingAMissingSystemBecomesCurrentBeforeTheSwitchFails)
{
    addGameSystemsAndStates();
    engine.setCurrentState("Menu");
    boost::shared_ptr<CoreState> broken = boost::make_shared<CoreState>("Broken", true, true);
    broken->addInputSystem("Nowhere");
    engine.addCoreState(broken);
    auto menuHandler = boost::make_shared<RecordingInputHandler>();
    engine.addInputHandler(menuHandler, "Menu");

    // The state is made current and the other systems paused before the missing input system is
    // looked up, so the throw leaves Broken current and Menu paused once.
    EXPECT_EQ("Couldn't find an InputSystem called Nowhere", errorOf([&] { engine.setCurrentState("Broken"); }));
    EXPECT_EQ("Broken", engine.getCurrentStateName());
    EXPECT_EQ(1, menuHandler->pauses);

    // An unknown state name fails before anything changes, so Broken stays current.
    EXPECT_EQ("Couldn't find a CoreState called Missing", errorOf([&] { engine.setCurrentState("Missing"); }));
    EXPECT_EQ("Broken", engine.getCurrentStateName());
}

TEST_F(CoreTest, EveryTwentiethOfASecondEachNamedSoundSystemHearsTheCamera)
{
    addGameSystemsAndStates();
    engine.addResourceFolder(folder.string() + "/Resources/");
    const std::string tone = addTone("tone.ogg");
    ListenerLog log;
    // Each system gets a source with a sound and an attenuator logging under the system's name, so
    // the log shows which systems had the listener set, and in what order.
    for (const char* name : {"Default", "VoiceChat", "AmbientMusic"})
    {
        boost::shared_ptr<audio::SoundSource> source = engine.createSoundSource(name);
        ASSERT_TRUE(source->createSound(tone));
        engine.addSoundAttenuator(boost::make_shared<RecordingAttenuator>(name, log), name);
    }
    // "Menu" names "Default", "VoiceChat" and "AmbientMusic", in that order.
    engine.setCurrentState("Menu");
    // The camera's position and direction become the listener's; (1, 2, 3) and a +z direction are
    // easy to spot in the log and in SFML's listener.
    Ogre::Camera* camera = engine.getGraphicsSystem()->getCamera();
    camera->setPosition(1, 2, 3);
    camera->setDirection(0, 0, 1);

    const ListenerLog once = {{"Default", Vector3d(1, 2, 3)},
                              {"VoiceChat", Vector3d(1, 2, 3)},
                              {"AmbientMusic", Vector3d(1, 2, 3)}};
    // Frame times and whether the listener moves in that frame: the countdown
    // restarts at 0.05 after an update, whatever the overshoot.
    const std::vector<std::pair<float, bool>> frames = {
        {0.03f, false}, {0.03f, true}, {0.12f, true}, {0.04f, false}, {0.02f, true}, {0.0f, false}};
    // Tracing the countdown from 0.05: 0.03 leaves 0.02; the next 0.03 reaches -0.01, moves the
    // listener and resets to 0.05; 0.12 drops below zero and resets to 0.05 with the overshoot
    // lost; 0.04 leaves 0.01; 0.02 moves it again; 0.0 changes nothing.
    for (const auto& entry : frames)
    {
        // Cleared each frame, so an empty log means no attenuator was asked in that frame.
        log.clear();
        EXPECT_TRUE(frame(entry.first));
        EXPECT_EQ(entry.second ? once : ListenerLog(), log) << "frame of " << entry.first << " s";
    }
    // SFML's global listener ends at the camera's position and direction.
    const sf::Vector3f direction = sf::Listener::getDirection();
    EXPECT_NEAR(1.0f, direction.z, 1e-5f);
    EXPECT_EQ(sf::Vector3f(1, 2, 3), sf::Listener::getPosition());

    // The listener's step words the missing system its own way.
    boost::shared_ptr<CoreState> deaf = boost::make_shared<CoreState>("Deaf", true, true);
    deaf->addSoundSystem("Nowhere");
    engine.addCoreState(deaf);
    // Deaf stays current despite the throw, so the next listener step also looks up its sound
    // systems.
    EXPECT_THROW(engine.setCurrentState("Deaf"), std::runtime_error);
    // 0.05 s is a whole period after the reset, so this frame runs the listener step, which throws
    // its own text.
    EXPECT_EQ("Couldn't find an SoundSystem called Nowhere", errorOf([&] { frame(0.05f); }));
}

TEST_F(CoreTest, OnlyTheCurrentStatesEventSystemsRunAndEachOncePerFrame)
{
    addGameSystemsAndStates();
    // Twice names Menu twice, yet each frame updates that system once; Default, named by every
    // state, runs as well.
    boost::shared_ptr<CoreState> twice = boost::make_shared<CoreState>("Twice", true, true);
    twice->addEventSystem("Menu");
    twice->addEventSystem("Default");
    twice->addEventSystem("Menu");
    engine.addCoreState(twice);
    std::map<std::string, boost::shared_ptr<CountingEvent>> events;
    for (const char* name : {"Default", "Menu", "Ingame"})
    {
        events[name] = boost::make_shared<CountingEvent>();
        engine.addEvent(events[name], name);
    }

    engine.setCurrentState("Twice");
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(frame(0.01f));
    EXPECT_EQ(3, events["Default"]->updates);
    EXPECT_EQ(3, events["Menu"]->updates);
    // Twice does not name Ingame, so its event never runs.
    EXPECT_EQ(0, events["Ingame"]->updates);

    engine.removeEvent(events["Menu"], "Menu");
    // Pregame names no event system, yet Default still runs; the removed Menu event no longer
    // counts.
    engine.setCurrentState("Pregame");
    EXPECT_TRUE(frame(0.01f));
    EXPECT_EQ(4, events["Default"]->updates);
    EXPECT_EQ(3, events["Menu"]->updates);
}

TEST_F(CoreTest, FrozenTimeGivesEveryFrameZeroSeconds)
{
    // The first flag after the name, false here, makes every frame report zero seconds, as the
    // checks below show.
    boost::shared_ptr<CoreState> frozen = boost::make_shared<CoreState>("Frozen", false, true);
    engine.addCoreState(frozen);
    // At 1000 Hz the handler would run within any frame of real length; with zero-second frames it
    // never runs.
    auto periodic = boost::make_shared<CountingHandler>(1000);
    engine.addEventHandler(periodic, "Default");
    // Stops run on its third frame, so each run() below returns after three frames.
    auto recorder = boost::make_shared<RecordingInputHandler>(3);
    engine.addInputHandler(recorder, "Default");

    engine.setCurrentState("Frozen");
    engine.run();
    EXPECT_EQ(std::vector<float>(3, 0.0f), recorder->frameTimes);
    EXPECT_EQ(0, periodic->runs);

    // Back in Default the frames carry real time; clearing frameTimes lets the recorder's count
    // reach 3 again and end the second run.
    engine.setCurrentState("Default");
    recorder->frameTimes.clear();
    engine.run();
    ASSERT_EQ(3u, recorder->frameTimes.size());
    EXPECT_GT(recorder->frameTimes.back(), 0.0f);
    EXPECT_GT(periodic->runs, 0);
}

TEST_F(CoreTest, AFalseResultEndsRunBeforeTheRestOfThatFrame)
{
    auto counter = boost::make_shared<CountingEvent>();
    engine.addEvent(counter, "Default");
    auto stopper = boost::make_shared<RecordingInputHandler>(3);
    engine.addInputHandler(stopper, "Default");
    // The third input update ends run before that frame's events, so the event is updated in the
    // first two frames only.
    engine.run();
    EXPECT_EQ(3u, stopper->frameTimes.size());
    EXPECT_EQ(2, counter->updates);

    // An event handler's false ends it too.
    engine.removeInputHandler(stopper);
    // Returns false on its second call; stopper's three frame times stay as they were, so the
    // removed handler is no longer called.
    engine.addEventHandler(boost::make_shared<CountingHandler>(1000, 2), "Default");
    engine.run();
    // One more event update happens before the handler's second call stops the loop.
    EXPECT_EQ(3, counter->updates);
    EXPECT_EQ(3u, stopper->frameTimes.size());
}

TEST_F(CoreTest, AnExceptionFromAnEventReachesTheCallerOfRun)
{
    auto failing = boost::make_shared<CountingEvent>();
    failing->failure = "the event broke";
    engine.addEvent(failing, "Default");
    // The event's runtime_error leaves run() with its message after one update.
    EXPECT_EQ("the event broke", errorOf([&] { engine.run(); }));
    EXPECT_EQ(1, failing->updates);

    // The loop can be entered again, as the program's failure handler does.
    engine.removeEvent(failing, "Default");
    // A fresh stopper ends the re-entered loop after two frames, so the earlier throw left the
    // loop able to run again.
    auto stopper = boost::make_shared<RecordingInputHandler>(2);
    engine.addInputHandler(stopper, "Default");
    engine.run();
    EXPECT_EQ(2u, stopper->frameTimes.size());
}

TEST_F(CoreTest, HandlersLeaveEverySystemTheyWereIn)
{
    addGameSystemsAndStates();
    auto handler = boost::make_shared<CountingHandler>(1000);
    engine.addEventHandler(handler, "Default");
    // One handler in two systems that both run under Menu, since Default always does, so one frame
    // calls it twice.
    engine.addEventHandler(handler, "Menu");
    auto inputHandler = boost::make_shared<RecordingInputHandler>();
    engine.addInputHandler(inputHandler, "Default");
    engine.addInputHandler(inputHandler, "Menu");
    engine.setCurrentState("Menu");
    EXPECT_TRUE(frame(0.01f));
    EXPECT_EQ(2, handler->runs);
    EXPECT_EQ(2u, inputHandler->frameTimes.size());

    // Removal takes no system name and drops each handler from every system it was in; the next
    // frame leaves both counts unchanged.
    engine.removeEventHandler(handler);
    engine.removeInputHandler(inputHandler);
    EXPECT_TRUE(frame(0.01f));
    EXPECT_EQ(2, handler->runs);
    EXPECT_EQ(2u, inputHandler->frameTimes.size());
}

} // namespace
