// A monster on a shipped stage, driven as a client's copy drives it: first by
// the computer, then by the records of its player, until the stage unloads.

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "engine/world/generic_character/FallSystem.h"
#include "engine/world/old_entities/Actor.h"
#include "engine/world/physics/PhysicsSystem.h"
#include "engine/world/scenes/Scene.h"
#include "engine/world/scenes/SpawnPoint.h"
#include "game/characters/CharacterHandler.h"
#include "game/characters/LoaderServices.h"
#include "game/characters/MonsterFixture.h"
#include "game/characters/monsters/LocalAiMonsterController.h"
#include "game/characters/monsters/RemotePlayerMonsterController.h"
#include "game/characters/survivors/NoSurvivorActions.h"
#include "game/protocol/MonsterInfo.h"
#include "game/rules/Stage.h"
#include "game/rules/StageFixture.h"

namespace
{

// The stage name, seed and spawn index together fix where the monster starts.
const char* const STAGE = "Factory";
const int SEED = 1234;
// One frame at 60 frames a second; each record below is followed by two frames, which matches 30
// records a second.
const float DT = 1.0f / 60;
const int MONSTER_SPAWN = 4;
// The Blind, from the shipped files.
const int BLIND_TYPE = 5;
// Its player walks this fast, and the host passes on 30 records a second.
const float WALK_SPEED = 2.5f;
const float RECORD_PERIOD = 1.0f / 30;

// Counts advance calls, so the test can see when the computer stops being driven.
class CountingComputer : public tolvek::LocalAiMonsterController
{
public:
    using LocalAiMonsterController::LocalAiMonsterController;
    int ticks = 0;

protected:
    void advance(float) override { ++ticks; }
};

class MonsterOnStage : public fixtures::MonsterFixture
{
protected:
    void SetUp() override
    {
        MonsterFixture::SetUp();
        // The loader is built after the stage and is released before the stage is cleared, the
        // reverse order.
        stage = fixtures::loadStage(*engine, STAGE, SEED);
        loader = boost::make_shared<tolvek::CharacterLoader>(
            handler, boost::make_shared<tolvek::NoScareTrapReset>(), boost::make_shared<tolvek::NoSurvivorActions>(),
            boost::make_shared<tolvek::NoInsanityReset>(),
            boost::make_shared<tolvek::NoDustParticles>(), nullptr, engine);
    }

    void TearDown() override
    {
        // The loader goes before the stage is cleared, the reverse of SetUp's order.
        loader.reset();
        stage->clear();
        stage.reset();
        MonsterFixture::TearDown();
    }

    // A frame as the engine runs it: physics, the falls, the actor, "Ingame".
    void frame(const boost::shared_ptr<old_entities::Actor>& actor)
    {
        engine->getPhysicsSystem()->update(DT);
        fallSystem->update(DT);
        actor->update(DT);
        ingameEvents->update(DT);
    }

    const boost::shared_ptr<tolvek::CharacterHandler> handler = boost::make_shared<tolvek::CharacterHandler>();
    boost::shared_ptr<tolvek::Stage> stage;
    boost::shared_ptr<tolvek::CharacterLoader> loader;
};

} // namespace

TEST_F(MonsterOnStage, FollowsItsPlayersRecordsAndLeavesNoHandlerBehind)
{
    const boost::shared_ptr<scenes::SpawnPoint> spawn = stage->getScene()->getSpawnPoint(MONSTER_SPAWN);
    ASSERT_TRUE(spawn);
    const boost::shared_ptr<fixtures::TestMonster> monster = makeMonster(tolvek::Monster::BLIND, BLIND_TYPE);
    const boost::shared_ptr<old_entities::Actor> actor = monster->getActor();
    // The actor starts on the spawn point, facing the same way the spawn point faces.
    actor->moveTo(spawn->getPosition(), -1);
    actor->rotateTo(spawn->getOrientation(), -1);
    handler->setMonster(monster);
    // switchMonsterToAi builds its controller through this factory, which is why the cast below
    // finds the counting computer.
    loader->getMonsterRoles().setComputer(tolvek::Monster::BLIND, [](boost::shared_ptr<tolvek::Monster> driven) {
        return boost::make_shared<CountingComputer>(driven);
    });
    // A remote controller is set first, so switching to the computer replaces it.
    loader->setMonsterController(boost::make_shared<tolvek::RemotePlayerMonsterController>(monster));
    const auto computer = boost::dynamic_pointer_cast<CountingComputer>(loader->switchMonsterToAi());
    ASSERT_TRUE(computer);
    // Half a second of frames gives the computer its ticks and lets the actor settle before its
    // standing position is read.
    for (int tick = 0; tick < 30; ++tick)
        frame(actor);
    EXPECT_GT(computer->ticks, 0);
    const algebra::Vector3d standing = actor->getPosition();

    // One second of records walking the way the spawn point faces; the last
    // one stands still where the walk ended.
    const boost::shared_ptr<tolvek::MonsterController> remote = loader->switchMonsterToRemote();
    // Any tick after this point would mean the computer still runs after the switch to remote.
    const int computerTicks = computer->ticks;
    // The spawn point's forward direction: its orientation applied to +z.
    const algebra::Vector3d ahead = spawn->getOrientation() * algebra::Vector3d(0, 0, 1);
    const int records = 30;
    for (int record = 1; record <= records; ++record)
    {
        auto info = boost::make_shared<tolvek::MonsterInfo>();
        // Record n stands n steps of 2.5/30 units ahead, so the 30th record is 2.5 units out.
        info->state->position = tolvek::Vector3dInfo(standing + (WALK_SPEED * RECORD_PERIOD * record) * ahead);
        info->state->orientation = tolvek::QuaternionInfo(spawn->getOrientation());
        info->state->still = record == records;
        info->state->normalWalk = true;
        info->state->forward = 1;
        remote->applyMonsterInfo(info);
        frame(actor);
        frame(actor);
    }
    // Twelve more frames, a fifth of a second, let the actor reach the last record and stop.
    for (int tick = 0; tick < 12; ++tick)
        frame(actor);

    const algebra::Vector3d last = standing + (WALK_SPEED * RECORD_PERIOD * records) * ahead;
    // The horizontal miss must stay under 0.05, and the height within 0.1 of where the actor
    // stood, so the walk kept it on the floor.
    EXPECT_LT((actor->getPosition() - last).horizontalLength(), 0.05f);
    EXPECT_NEAR(standing.getY(), actor->getPosition().getY(), 0.1f);
    EXPECT_EQ(computerTicks, computer->ticks);
    EXPECT_EQ(monster->getMonsterInfo()->state->still, true);

    // Removing the controller destroys the actor and clears the handler's monster; the 30 frames
    // that follow check that nothing still ticks the computer.
    loader->removeMonsterController();
    EXPECT_TRUE(actor->isDestroyed());
    EXPECT_FALSE(handler->getMonster());
    for (int tick = 0; tick < 30; ++tick)
        frame(actor);
    EXPECT_EQ(computerTicks, computer->ticks);
}
