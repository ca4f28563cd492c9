/*
 * Test doubles for the insanity meter and its effects. FakeWorld answers every query from public
 * fields the test sets, and counts how often the monster's field-of-view display is switched.
 * LoggingEffect draws fixed low values and logs each start, stop and reset under its name, so
 * tests can read the order of the effect's steps. FakeLocalSurvivor returns a chosen human and
 * character code. fixDraws and fire pin an effect's random draws and then step it just past its
 * delay.
 */
#pragma once

// Stand-ins for what the insanity meter and its effects read and drive.

#include <string>
#include <vector>

#include <boost/make_shared.hpp>

#include "game/characters/insanity/InsanityEffect.h"
#include "game/characters/insanity/InsanityEffects.h"
#include "game/characters/insanity/InsanityWorld.h"

namespace insanity_test
{

class FakeWorld : public tolvek::InsanityWorld
{
public:
    bool isFlashlightOn(const tolvek::Human&) const override { return flashlight; }
    std::vector<float> survivorsInSight(const tolvek::Human&) const override { return survivors; }
    MonsterFacts getMonster() const override { return monster; }
    algebra::Vector3d getCameraPosition() const override { return eye; }
    algebra::Vector3d getCameraDirection() const override { return direction; }
    // Both end points are ignored; line of sight follows only the clear field.
    bool isLineClear(const algebra::Vector3d&, const algebra::Vector3d&) const override { return clear; }
    // Every human is reported at the camera position.
    algebra::Vector3d getPosition(const tolvek::Human&) const override { return eye; }
    void showMonsterInFov(bool shown) override
    {
        fovShown = shown;
        // Counts every call, including ones that repeat the current value.
        ++fovSwitches;
    }

    bool flashlight = false;
    std::vector<float> survivors;
    MonsterFacts monster;
    algebra::Vector3d eye;
    algebra::Vector3d direction = algebra::Vector3d(0, 0, 1);
    bool clear = true;
    bool fovShown = false;
    int fovSwitches = 0;
};

// An effect that writes down what its timed step made it do.
class LoggingEffect : public tolvek::InsanityEffect
{
public:
    LoggingEffect(float threshold, std::vector<std::string>* log, std::string name = "effect")
        : InsanityEffect(threshold, 5, 9, 2), log(log), name(name)
    {
        // Every draw takes the range's lower end. restart applies the draws, and the log is
        // cleared afterwards, so it holds only what happens after construction.
        setRandom([](float min, float) { return min; }, [](int min, int) { return min; });
        restart();
        log->clear();
    }

protected:
    void start() override { log->push_back(name + " start"); }
    void update(float) override {}
    void stop() override { log->push_back(name + " stop"); }
    void reset() override { log->push_back(name + " reset"); }

private:
    std::vector<std::string>* log;
    std::string name;
};

class FakeLocalSurvivor : public tolvek::LocalSurvivor
{
public:
    boost::shared_ptr<tolvek::Human> find() const override { return human; }
    int characterCode() const override { return code; }
    boost::shared_ptr<tolvek::Human> human;
    int code = -1;
};

// Fixed draws: each the lower end, or the listed values in turn.
inline void fixDraws(tolvek::InsanityEffect& effect, std::vector<int> ints = {})
{
    // The queue is shared, so copies of the lambda all consume the same list. For {3, 7} the draws
    // are 3, then 7, then each lower end.
    auto next = boost::make_shared<std::vector<int>>(ints);
    effect.setRandom([](float min, float) { return min; },
                     [next](int min, int) {
                         if (next->empty())
                             return min;
                         const int value = next->front();
                         next->erase(next->begin());
                         return value;
                     });
    // Restarts, so the new draws take effect at once.
    effect.restart();
}

// Steps the effect until it has started firing.
inline void fire(tolvek::InsanityEffect& effect)
{
    // Steps 0.01 s beyond the drawn delay, so the effect crosses its start time in one step.
    effect.step(effect.getDelay() + 0.01f);
}

} // namespace insanity_test
