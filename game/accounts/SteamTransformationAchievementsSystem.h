#pragma once

#include <functional>
#include <set>

#include <boost/shared_ptr.hpp>
#include <boost/signals2/connection.hpp>
#include <boost/signals2/signal.hpp>

#include "game/protocol/CharacterType.h"

namespace steam
{
class SteamSystem;
}

namespace tolvek
{

class Berserker;
class Ghost;
class Monster;

// The local monster player's history on one stage, for the two achievements
// that hang on its transformed state (the Spectrum's physical form, the
// Berserker's frenzy): "no_fun_allowed", a survivor dead while the monster has
// not yet left that state, and "berserker", four different survivors dead
// with no end of it in between.
class SteamTransformationAchievementsSystem
{
public:
    typedef boost::signals2::signal<void()>::slot_type Slot;
    typedef std::function<boost::signals2::connection(const Slot&)> Connect;

    // The two signals around a transformed state. Connecting while already in
    // (or out of) the state emits at once, to every slot, so every slot here
    // bears a second run. Empty for the kinds without one.
    struct Transformation
    {
        Connect connectStarted;
        Connect connectEnded;
    };

    explicit SteamTransformationAchievementsSystem(boost::shared_ptr<steam::SteamSystem> steam);
    virtual ~SteamTransformationAchievementsSystem();

    static Transformation transformationOf(Ghost& ghost);
    static Transformation transformationOf(Berserker& berserker);

    // The local player got a monster, created or taken over.
    void onMonsterCreated(boost::shared_ptr<Monster> monster);
    void onMonsterCreated(const Transformation& transformation);
    void onTransformationStarted();
    void onTransformationEnded();
    // silent: a leaver's death, which counts for nothing.
    void onHumanDied(CharacterType survivor, bool silent);
    void onStageUnloaded();

private:
    void disconnect();

    boost::shared_ptr<steam::SteamSystem> steam;
    boost::signals2::connection startedConnection;
    boost::signals2::connection endedConnection;
    bool transformed = false;
    bool returned = false;
    bool monsterPresent = false;
    std::set<int> deadSurvivors;
};

} // namespace tolvek
