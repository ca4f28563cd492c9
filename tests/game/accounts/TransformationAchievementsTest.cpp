// "no_fun_allowed" and "berserker" from the local monster's history on one
// stage, with a real ghost and a stand-in Berserker whose connects emit at once.

#include <map>
#include <ostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/accounts/HeldSteam.h"
#include "game/accounts/SteamTransformationAchievementsSystem.h"
#include "game/characters/spectrum/Ghost.h"

namespace
{

using held_steam::HeldSteam;
using tolvek::SteamTransformationAchievementsSystem;
typedef SteamTransformationAchievementsSystem::Transformation Transformation;

// A frenzy that behaves as the Berserker's: connecting emits at once when
// already in (or out of) it.
class FakeFrenzy
{
public:
    // frenzy is the starting state that each connector reports at once.
    explicit FakeFrenzy(bool frenzy) : frenzy(frenzy) {}

    // The first connector fires started at once when in frenzy, and the second fires ended at once
    // when calm, so the system learns the current state while connecting.
    Transformation transformation()
    {
        return {[this](const SteamTransformationAchievementsSystem::Slot& slot) {
                    auto connection = started.connect(slot);
                    if (frenzy)
                        started();
                    return connection;
                },
                [this](const SteamTransformationAchievementsSystem::Slot& slot) {
                    auto connection = ended.connect(slot);
                    if (!frenzy)
                        ended();
                    return connection;
                }};
    }
    // The state changes before the signal fires, so a later connect sees the new state.
    void start()
    {
        frenzy = true;
        started();
    }
    void end()
    {
        frenzy = false;
        ended();
    }

private:
    bool frenzy;
    boost::signals2::signal<void()> started;
    boost::signals2::signal<void()> ended;
};

// One stage history; the two flags are the expected state of "no_fun_allowed" and "berserker"
// after the system is destroyed.
struct HistoryCase
{
    const char* name;
    // Steps: "frenzied A", "calm A" (a Berserker created in or out of frenzy),
    // "physical", "ghostly" (a Spectrum created in that form), "blind", "frenzy A",
    // "calm_down A", "turn_physical", "turn_ghost", "die N", "leave N", "unload".
    std::vector<std::string> steps;
    bool noFunAllowed;
    bool berserker;
};

void PrintTo(const HistoryCase& c, std::ostream* out)
{
    *out << c.name;
}


class TransformationAchievementsTest : public ::testing::TestWithParam<HistoryCase>
{
protected:
    // The names are registered and the answer delivered before the system exists, so its awards
    // can be stored.
    TransformationAchievementsTest()
    {
        steam.ready();
        system = std::make_unique<SteamTransformationAchievementsSystem>(steam.system);
    }

    // Splits a step into a verb and an optional object; an unknown verb fails the test.
    void run(const std::string& step)
    {
        std::istringstream words(step);
        std::string verb, object;
        words >> verb >> object;
        if (verb == "frenzied" || verb == "calm")
        {
            // Reusing a letter replaces, and so destroys, the earlier FakeFrenzy under that
            // letter.
            frenzies[object] = std::make_unique<FakeFrenzy>(verb == "frenzied");
            system->onMonsterCreated(frenzies[object]->transformation());
        }
        else if (verb == "physical" || verb == "ghostly")
            createSpectrum(verb == "physical");
        else if (verb == "blind")
            system->onMonsterCreated(Transformation());
        else if (verb == "frenzy")
            frenzies.at(object)->start();
        else if (verb == "calm_down")
            frenzies.at(object)->end();
        else if (verb == "turn_physical")
            ghost->enterPhysicalForm();
        else if (verb == "turn_ghost")
            ghost->enterGhostForm();
        else if (verb == "die" || verb == "leave")
            system->onHumanDied(static_cast<tolvek::CharacterType>(std::stoi(object)), verb == "leave");
        else if (verb == "unload")
            system->onStageUnloaded();
        else
            FAIL() << "unknown step " << step;
    }

    void createSpectrum(bool physical)
    {
        // The ghost is built with two null arguments. It turns physical before it is handed over,
        // so transformationOf sees the physical form while connecting.
        ghost = std::make_unique<tolvek::Ghost>(nullptr, nullptr);
        if (physical)
            ghost->enterPhysicalForm();
        system->onMonsterCreated(SteamTransformationAchievementsSystem::transformationOf(*ghost));
    }

    HeldSteam steam;
    std::unique_ptr<SteamTransformationAchievementsSystem> system;
    std::map<std::string, std::unique_ptr<FakeFrenzy>> frenzies;
    std::unique_ptr<tolvek::Ghost> ghost;
};

TEST_P(TransformationAchievementsTest, AwardsWhatTheStagesHistoryEarns)
{
    for (const std::string& step : GetParam().steps)
        run(step);
    // Destroying the system first means anything it writes on destruction is counted.
    system.reset();
    EXPECT_EQ(GetParam().noFunAllowed, steam.achieved("no_fun_allowed"));
    EXPECT_EQ(GetParam().berserker, steam.achieved("berserker"));
}

// no_fun_allowed follows from a monster that is already transformed when created. berserker needs
// four different survivors to die in one count, which a frenzy's end or an unload restarts.
// Leavers count nothing, and deaths before any monster is created count nothing. After a takeover
// by B, A's calm_down is no longer heard, so four deaths still earn berserker.
const HistoryCase CASES[] = {
    {"ABerserkerCreatedCalmHasAlreadyReturned", {"calm A", "frenzy A", "die 0"}, false, false},
    {"ABerserkerCreatedInFrenzy", {"frenzied A", "die 0"}, true, false},
    {"ASpectrumCreatedPhysical", {"physical", "die 2"}, true, false},
    {"ASpectrumBackInGhostFormFirst", {"physical", "turn_ghost", "turn_physical", "die 2"}, false, false},
    {"FourDeathsWithoutATransformation", {"blind", "die 0", "die 1", "die 2", "die 3"}, false, true},
    {"TheSameSurvivorTwiceCountsOnce", {"blind", "die 0", "die 0", "die 1", "die 2"}, false, false},
    {"TheFrenzysEndStartsTheCountAgain",
     {"frenzied A", "die 0", "die 1", "calm_down A", "frenzy A", "die 2", "die 3"}, true, false},
    {"FourDeathsInOneFrenzy", {"calm A", "frenzy A", "die 0", "die 1", "die 2", "die 3"}, false, true},
    {"ASurvivorsCopyCountsNothing", {"die 0", "die 1", "die 2", "die 3"}, false, false},
    {"ALeaverCountsForNothing", {"frenzied A", "leave 0", "leave 1", "leave 2", "leave 3"}, false, false},
    {"ALeaverIsNoFourthDeath", {"blind", "die 0", "die 1", "die 2", "leave 3"}, false, false},
    {"TheUnloadEndsTheStagesCount", {"blind", "die 0", "die 1", "unload", "blind", "die 2", "die 3"}, false, false},
    {"AnUnloadedMonsterIsNoLongerHeard", {"calm A", "unload", "blind", "frenzy A", "die 0"}, false, false},
    {"ATakenOverMonsterReplacesTheOldOne",
     {"frenzied A", "frenzied B", "die 0", "die 1", "die 2", "calm_down A", "die 3"}, true, true},
};

INSTANTIATE_TEST_SUITE_P(Histories, TransformationAchievementsTest, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<HistoryCase>& info) { return info.param.name; });

} // namespace
