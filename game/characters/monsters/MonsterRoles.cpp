/*
 * Keeps, for each of the four monster kinds, the factories of its local player, computer and
 * remote controllers. The constructor fills every computer and remote slot with the plain
 * controllers, while local slots stay empty until setLocal. Every setter and creator checks the
 * kind first.
 */
#include "game/characters/monsters/MonsterRoles.h"

#include <stdexcept>

#include <boost/make_shared.hpp>

#include "game/characters/monsters/LocalAiMonsterController.h"
#include "game/characters/monsters/Monster.h"
#include "game/characters/monsters/RemotePlayerMonsterController.h"

namespace tolvek
{

MonsterRoles::MonsterRoles()
{
    computers.fill([](boost::shared_ptr<Monster> monster) {
        return boost::make_shared<LocalAiMonsterController>(monster);
    });
    remotes.fill([](boost::shared_ptr<Monster> monster) {
        return boost::make_shared<RemotePlayerMonsterController>(monster);
    });
}

void MonsterRoles::requireKind(int kind)
{
    // Shared by the setters and creators here and by MonsterMakers, so all of them reject the same
    // kinds with the same message.
    if (!isKind(kind))
        throw std::runtime_error(INVALID_KIND);
}

void MonsterRoles::setLocal(int kind, Local create)
{
    requireKind(kind);
    locals[kind] = create;
}

void MonsterRoles::setComputer(int kind, Computer create)
{
    requireKind(kind);
    computers[kind] = create;
}

void MonsterRoles::setRemote(int kind, Remote create)
{
    requireKind(kind);
    remotes[kind] = create;
}

boost::shared_ptr<LocalPlayerMonsterController> MonsterRoles::createLocal(boost::shared_ptr<Monster> monster,
                                                                          bool blackLakeWoods, bool factory) const
{
    requireKind(monster->getKind());
    // A kind whose local set-up was never given throws NO_LOCAL_SETUP rather than calling an empty
    // function.
    if (!locals[monster->getKind()])
        throw std::runtime_error(NO_LOCAL_SETUP);
    return locals[monster->getKind()](monster, blackLakeWoods, factory);
}

boost::shared_ptr<LocalAiMonsterController> MonsterRoles::createComputer(boost::shared_ptr<Monster> monster) const
{
    requireKind(monster->getKind());
    // The monster's own kind picks the slot, so a kind given its own computer controller gets it
    // here and the others get the plain one.
    return computers[monster->getKind()](monster);
}

boost::shared_ptr<RemotePlayerMonsterController> MonsterRoles::createRemote(boost::shared_ptr<Monster> monster) const
{
    requireKind(monster->getKind());
    return remotes[monster->getKind()](monster);
}

} // namespace tolvek
