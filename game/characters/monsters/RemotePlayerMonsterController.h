#pragma once

#include "game/characters/monsters/MonsterController.h"

namespace tolvek
{

// The monster of another player: it follows the states the host sends.
class RemotePlayerMonsterController : public MonsterController
{
public:
    explicit RemotePlayerMonsterController(boost::shared_ptr<Monster> monster);

    int getKind() const override { return REMOTE_PLAYER; }
    // Only the first call acts.
    void deactivate() override;
    void applyMonsterInfo(boost::shared_ptr<MonsterInfo> info) override;

protected:
    // The Statue applies its records its own way.
    virtual void applyRemoteInfo(boost::shared_ptr<MonsterInfo> info);
    virtual void shutdownMonster() {}

private:
    bool deactivated = false;
};

} // namespace tolvek
