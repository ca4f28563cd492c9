/*
 * Checks behaviour that the monster controller kinds share, using small subclasses that stub or
 * count the hooks each kind overrides. The tests cover the player's per-tick work on the attack,
 * the trap pick and the grab, the reuse of a single action request record, a single shutdown when
 * deactivate is called twice, which kinds apply received records, and the computer advancing only
 * through the event system. Each test builds a monster from MonsterFixture, wraps it in one
 * controller and calls the controller directly or through the Ingame events. The stubs count calls
 * such as advance, shutdownMonster and updateMonster, so the counts show how often the base
 * classes invoke those hooks.
 */
#include <OgreSceneManager.h>
#include <gtest/gtest.h>

#include "engine/world/old_entities/Actor.h"
#include "game/characters/MonsterFixture.h"
#include "game/characters/monsters/Attack.h"
#include "game/characters/monsters/LocalAiMonsterController.h"
#include "game/characters/monsters/LocalMonsterController.h"
#include "game/characters/monsters/LocalPlayerMonsterController.h"
#include "game/characters/monsters/RemotePlayerMonsterController.h"
#include "game/characters/survivors/ItemActions.h"
#include "game/protocol/MonsterActionRequest.h"
#include "game/protocol/MonsterInfo.h"

using fixtures::MonsterFixture;
using tolvek::Monster;
using tolvek::MonsterController;

namespace
{

// A local controller whose kind shows an ability in the record.
class FrenzyController : public tolvek::LocalMonsterController
{
public:
    using LocalMonsterController::LocalMonsterController;
    int getKind() const override { return LOCAL_PLAYER; }
    void deactivate() override {}

protected:
    // Forcing abilityActive to true lets the request test see that getActionRequest takes this
    // flag from the hook rather than from the monster.
    void writeAbilityState(tolvek::CharacterStateInfo& state) const override { state.abilityActive = true; }
};

// Counts shutdownMonster calls and sums the elapsed time passed to advance, so tests see how often
// and how long the base computer controller drives its hooks, while the monster itself is never
// moved.
class ShuttingComputer : public tolvek::LocalAiMonsterController
{
public:
    using LocalAiMonsterController::LocalAiMonsterController;
    int shutdowns = 0;
    float advanced = 0;

protected:
    void advance(float elapsed) override { advanced += elapsed; }
    void shutdownMonster() override { ++shutdowns; }
};

// Remote-player kind that only counts shutdownMonster, used to check that a second deactivate does
// no further work.
class ShuttingRemote : public tolvek::RemotePlayerMonsterController
{
public:
    using RemotePlayerMonsterController::RemotePlayerMonsterController;
    int shutdowns = 0;

protected:
    void shutdownMonster() override { ++shutdowns; }
};

// Trap pick with no target that counts how many times the player's tick runs it.
class CountingPick : public tolvek::PickItem
{
public:
    void run() override { ++runs; }
    boost::shared_ptr<old_entities::Entity> getTarget() const override { return nullptr; }
    int runs = 0;
};

// Grab whose holding flag the test flips; runs counts the ticks that aimed it.
class CountingGrab : public tolvek::Manipulate
{
public:
    void run() override { ++runs; }
    void grab() override {}
    void hold(float, int) override {}
    bool isHolding() const override { return holding; }
    void release() override {}
    bool holding = false;
    int runs = 0;
};

// Local player whose updateMonster only counts calls, so the tick's work on the actions can be
// checked on its own.
class MovingPlayer : public tolvek::LocalPlayerMonsterController
{
public:
    using LocalPlayerMonsterController::LocalPlayerMonsterController;
    void deactivate() override {}
    int moves = 0;

protected:
    void updateMonster(float) override { ++moves; }
};

} // namespace

// Every kind's player shares it: the attack cools down, the trap pick aims,
// and the grab aims only while it holds nothing.
TEST_F(MonsterFixture, ThePlayersTickCoolsTheAttackAndAimsThePickAndTheGrab)
{
    const boost::shared_ptr<fixtures::TestMonster> monster = makeMonster(Monster::BLIND);
    const auto actions = monster->getMonsterActions();
    // A camera created just for this attack gives it its own eyes.
    actions->attack = boost::make_shared<tolvek::Attack>(monster->getData(), "attack", engine->getPhysicsSystem(),
                                                         engine->getSceneManager()->createCamera("tick_eyes"));
    const auto pick = boost::make_shared<CountingPick>();
    const auto grab = boost::make_shared<CountingGrab>();
    actions->pickTrap = pick;
    actions->manipulate = grab;
    MovingPlayer player(monster);

    // perform starts the cooldown; the two half-second ticks, one second in all, bring it back to
    // READY.
    actions->attack->perform();
    player.handle(0.5f);
    // Once something is held, the second tick skips the grab, so grab runs stays at one while the
    // pick runs on both ticks.
    grab->holding = true;
    player.handle(0.5f);
    EXPECT_FLOAT_EQ(tolvek::Attack::READY, actions->attack->getCooldown());
    EXPECT_EQ(2, pick->runs);
    EXPECT_EQ(1, grab->runs);
    EXPECT_EQ(2, player.moves);
    EXPECT_EQ(MonsterController::LOCAL_PLAYER, player.getKind());
}

TEST_F(MonsterFixture, TheActionRequestIsOneRecordFilledFromTheMonster)
{
    const boost::shared_ptr<fixtures::TestMonster> monster = makeMonster(Monster::BERSERKER);
    monster->getActor()->moveTo(algebra::Vector3d(3, 1, -2), -1);
    monster->getData()->crouching = true;
    FrenzyController controller(monster);

    // The controller hands out one request object; the second call returns the same pointer and
    // refills position, crouch and ability without touching what the test wrote in between.
    const boost::shared_ptr<tolvek::MonsterActionRequest> request = controller.getActionRequest();
    request->state->strafe = -1;
    request->state->forward = -0.5f;
    request->state->still = true;
    EXPECT_EQ(request, controller.getActionRequest());
    EXPECT_EQ(algebra::Vector3d(3, 1, -2), request->state->position.toVector3d());
    EXPECT_TRUE(request->state->crouched);
    EXPECT_TRUE(request->state->abilityActive);
    // The movement fields stay as the player's update wrote them.
    EXPECT_FLOAT_EQ(-1, request->state->strafe);
    EXPECT_FLOAT_EQ(-0.5f, request->state->forward);
    EXPECT_TRUE(request->state->still);
}

TEST_F(MonsterFixture, DeactivatingTwiceTakesTheMonsterOutOnce)
{
    const boost::shared_ptr<fixtures::TestMonster> monster = makeMonster(Monster::STATUE);
    int destroyed = 0;
    // Counting the destroyed signal shows that the actor is taken out exactly once, not just
    // marked as destroyed.
    monster->getActor()->connectDestroyed([&destroyed](old_entities::Entity*) { ++destroyed; });
    ShuttingRemote remote(monster);
    // The second deactivate must skip both the shutdown hook and a second destruction.
    remote.deactivate();
    remote.deactivate();
    EXPECT_TRUE(monster->getActor()->isDestroyed());
    EXPECT_EQ(1, destroyed);
    EXPECT_EQ(1, remote.shutdowns);

    const boost::shared_ptr<fixtures::TestMonster> other = makeMonster(Monster::STATUE);
    ShuttingComputer computer(other);
    // The same rule is checked for the computer kind, on a fresh monster because the first actor
    // is already destroyed.
    computer.deactivate();
    computer.deactivate();
    EXPECT_TRUE(other->getActor()->isDestroyed());
    EXPECT_EQ(1, computer.shutdowns);
}

TEST_F(MonsterFixture, OnlyTheRemoteControllerFollowsReceivedRecords)
{
    const boost::shared_ptr<fixtures::TestMonster> monster = makeMonster(Monster::SPECTRUM);
    const boost::shared_ptr<tolvek::MonsterInfo> own = monster->getMonsterInfo();
    auto received = boost::make_shared<tolvek::MonsterInfo>();
    received->state->position = tolvek::Vector3dInfo(30, 1, 0);
    received->state->still = true;

    // The computer and the local player both ignore a received record, so the monster keeps its
    // own info object.
    ShuttingComputer computer(monster);
    computer.applyMonsterInfo(received);
    FrenzyController local(monster);
    local.applyMonsterInfo(received);
    EXPECT_EQ(own, monster->getMonsterInfo());

    tolvek::RemotePlayerMonsterController remote(monster);
    // The remote kind adopts the very record pointer and moves the actor to the received position.
    remote.applyMonsterInfo(received);
    EXPECT_EQ(received, monster->getMonsterInfo());
    EXPECT_EQ(algebra::Vector3d(30, 1, 0), monster->getActor()->getPosition());
}

TEST_F(MonsterFixture, TheComputerOnlyAdvancesWhatItsKindAdvances)
{
    const boost::shared_ptr<fixtures::TestMonster> monster = makeMonster(Monster::SPECTRUM);
    const algebra::Vector3d start = monster->getActor()->getPosition();
    auto computer = boost::make_shared<ShuttingComputer>(monster);
    // Once registered on INGAME, the controller is driven only by the event system's updates: 60
    // ticks of 1/60 s.
    engine->addEventHandler(computer, INGAME);
    for (int tick = 0; tick < 60; ++tick)
        ingameEvents->update(1.0f / 60);
    // The summed elapsed time comes to one second, within one tick; the stubbed advance touches
    // nothing, so the monster records no calls and stays where it was.
    EXPECT_NEAR(1.0f, computer->advanced, 1.0f / 60 + 1e-3f);
    EXPECT_TRUE(monster->calls.empty());
    EXPECT_EQ(start, monster->getActor()->getPosition());
    EXPECT_EQ(tolvek::MonsterController::COMPUTER, computer->getKind());
}
