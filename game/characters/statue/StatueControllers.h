#pragma once

#include <boost/shared_ptr.hpp>

#include "game/characters/monsters/LocalAiMonsterController.h"
#include "game/characters/monsters/RemotePlayerMonsterController.h"
#include "game/characters/survivors/SurvivorServices.h"

namespace tolvek
{

class CharacterHandler;
class Human;
class Statue;

// The Statue under the computer: its entity stops with it.
class LocalAiStatueController : public LocalAiMonsterController
{
public:
    explicit LocalAiStatueController(boost::shared_ptr<Statue> statue);

protected:
    void writeAbilityState(CharacterStateInfo& state) const override;
    void shutdownMonster() override;

private:
    boost::shared_ptr<Statue> statue;
};

// Another player's Statue: its entity stops with it.
class RemotePlayerStatueController : public RemotePlayerMonsterController
{
public:
    explicit RemotePlayerStatueController(boost::shared_ptr<Statue> statue);

protected:
    void shutdownMonster() override;

private:
    boost::shared_ptr<Statue> statue;
};

// On a survivor's copy the Statue's received states come oftener the nearer
// it stands: the interval follows the horizontal distance to the survivor.
class StatueDistanceUpdate : public StatueTimeToUpdateHandler
{
public:
    StatueDistanceUpdate(boost::shared_ptr<CharacterHandler> characters, boost::shared_ptr<Human> survivor);
    void update() override;

private:
    boost::shared_ptr<CharacterHandler> characters;
    boost::shared_ptr<Human> survivor;
};

} // namespace tolvek
