#pragma once

#include <boost/shared_ptr.hpp>

namespace tolvek
{

class Monster;
class MonsterInfo;

// What drives the one monster of a game on this copy.
class MonsterController
{
public:
    enum Kind
    {
        LOCAL_PLAYER = 0,
        COMPUTER = 1,
        REMOTE_PLAYER = 2
    };

    explicit MonsterController(boost::shared_ptr<Monster> monster);

    virtual int getKind() const = 0;
    // Takes the monster out of play on this copy when the controller goes.
    virtual void deactivate() = 0;
    // Only a remote player's controller listens to received records.
    virtual void applyMonsterInfo(boost::shared_ptr<MonsterInfo> /*info*/) {}
    virtual ~MonsterController();

    boost::shared_ptr<Monster> getMonster() const { return monster; }

protected:
    boost::shared_ptr<Monster> monster;
};

} // namespace tolvek
