#pragma once

#include <boost/shared_ptr.hpp>

#include "game/characters/monsters/MonsterController.h"

namespace tolvek
{

class CharacterStateInfo;
class MonsterActionRequest;

// The controller on the copy that simulates the monster: it produces the
// monster's state for the others.
class LocalMonsterController : public MonsterController
{
public:
    explicit LocalMonsterController(boost::shared_ptr<Monster> monster);
    ~LocalMonsterController() override;

    // The same record every time. The movement fields stay as the local
    // player's update last wrote them.
    boost::shared_ptr<MonsterActionRequest> getActionRequest();

protected:
    // The kind's own part of the state: the Spectrum's form, the Berserker's
    // frenzy, the Statue's mode.
    virtual void writeAbilityState(CharacterStateInfo& /*state*/) const {}

    boost::shared_ptr<MonsterActionRequest> request;
};

} // namespace tolvek
