/*
 * Tracks one monster's transformation signals and survivor deaths within a stage to set two
 * achievements. A Spectrum's ghost or a Berserker supplies connectors for the start and end
 * signals; other monsters only mark a monster as present. A death while transformed and not yet
 * returned sets NO_FUN_ALLOWED. Four distinct deaths since the stage began or since the last
 * transformation ended set BERSERKER. onStageUnloaded resets all state and drops the connections.
 */
#include "game/accounts/SteamTransformationAchievementsSystem.h"

#include <boost/pointer_cast.hpp>

#include "engine/core/steam/SteamSystem.h"
#include "game/characters/berserker/Berserker.h"
#include "game/characters/spectrum/Spectrum.h"
#include "game/session/SteamStatNames.h"

namespace tolvek
{

namespace
{

// deadSurvivors is a set, so a repeated survivor counts once; BERSERKER is set whenever its size
// is exactly four.
const std::size_t ALL_SURVIVORS = 4;

} // namespace

SteamTransformationAchievementsSystem::SteamTransformationAchievementsSystem(
    boost::shared_ptr<steam::SteamSystem> steam)
    : steam(steam)
{
}

SteamTransformationAchievementsSystem::~SteamTransformationAchievementsSystem()
{
    disconnect();
}

SteamTransformationAchievementsSystem::Transformation
SteamTransformationAchievementsSystem::transformationOf(Ghost& ghost)
{
    // The lambdas hold the monster by reference, so they are only valid while it exists;
    // onMonsterCreated calls them at once.
    return {[&ghost](const Slot& slot) { return ghost.connectPhysicalForm(slot); },
            [&ghost](const Slot& slot) { return ghost.connectGhostForm(slot); }};
}

SteamTransformationAchievementsSystem::Transformation
SteamTransformationAchievementsSystem::transformationOf(Berserker& berserker)
{
    return {[&berserker](const Slot& slot) { return berserker.connectFrenzyStarted(slot); },
            [&berserker](const Slot& slot) { return berserker.connectFrenzyEnded(slot); }};
}

void SteamTransformationAchievementsSystem::onMonsterCreated(boost::shared_ptr<Monster> monster)
{
    Transformation transformation;
    if (const auto spectrum = boost::dynamic_pointer_cast<Spectrum>(monster))
        transformation = transformationOf(spectrum->getGhost());
    else if (const auto berserker = boost::dynamic_pointer_cast<Berserker>(monster))
        transformation = transformationOf(*berserker);
    onMonsterCreated(transformation);
}

void SteamTransformationAchievementsSystem::onMonsterCreated(const Transformation& transformation)
{
    monsterPresent = true;
    // A monster without both connectors still counts as present, so deaths are tracked, but the
    // earlier connections stay in place.
    if (!transformation.connectStarted || !transformation.connectEnded)
        return;
    // A monster taken over replaces the one watched before.
    disconnect();
    startedConnection = transformation.connectStarted([this] { onTransformationStarted(); });
    endedConnection = transformation.connectEnded([this] { onTransformationEnded(); });
}

void SteamTransformationAchievementsSystem::onTransformationStarted()
{
    transformed = true;
}

void SteamTransformationAchievementsSystem::onTransformationEnded()
{
    returned = true;
    deadSurvivors.clear();
}

void SteamTransformationAchievementsSystem::onHumanDied(CharacterType survivor, bool silent)
{
    if (!monsterPresent || silent)
        return;
    deadSurvivors.insert(survivor);
    // returned stays true until onStageUnloaded, so once a transformation ends, no later one in
    // the same stage sets this achievement.
    if (transformed && !returned)
        steam->setAchievement(steam_names::NO_FUN_ALLOWED);
    if (deadSurvivors.size() == ALL_SURVIVORS)
        steam->setAchievement(steam_names::BERSERKER);
}

void SteamTransformationAchievementsSystem::onStageUnloaded()
{
    transformed = false;
    returned = false;
    monsterPresent = false;
    disconnect();
    deadSurvivors.clear();
}

void SteamTransformationAchievementsSystem::disconnect()
{
    startedConnection.disconnect();
    endedConnection.disconnect();
}

} // namespace tolvek
