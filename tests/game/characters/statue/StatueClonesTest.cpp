// The clones on one copy: numbering, the limit, removal, replication, and
// what a clone's parts do with its life.

#include <cmath>
#include <map>

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "characters/MonsterDoubles.h"
#include "game/characters/statue/CloneAffectorLogic.h"
#include "game/characters/statue/CloneMessages.h"
#include "game/characters/statue/CloneParts.h"
#include "game/characters/statue/StatueClonesSystem.h"
#include "game/protocol/RemoveStatueClone.h"
#include "game/protocol/SpawnStatueClone.h"
#include "game/protocol/SpawnStatueCloneRequest.h"
#include "game/protocol/SpawnStatueClones.h"
#include "game/protocol/StageStateRequest.h"
#include "game/protocol/StatueCloneLifeUpdate.h"

namespace
{

using namespace tolvek;
using monster_doubles::FakeFigure;
using monster_doubles::FakeLink;
using monster_doubles::packetOf;

class StatueClonesTest : public ::testing::Test
{
protected:
    // Stores each fake figure in creation order, so figures[0] belongs to the first clone this
    // system built.
    boost::shared_ptr<entities::Entity> build(const algebra::Vector3d& position, const algebra::Quaternion& orientation,
                                              float pose)
    {
        auto figure = boost::make_shared<FakeFigure>();
        figure->position = position;
        figures.push_back(figure);
        auto entity = boost::make_shared<entities::Entity>();
        entity->addComponent(boost::make_shared<CloneDataComponent>(position, orientation, pose));
        entity->addComponent(boost::make_shared<LifetimeComponent>());
        entity->addComponent(boost::make_shared<CloneObjectComponent>(figure));
        entity->addComponent(boost::make_shared<CloneLifeComponent>());
        entity->addComponent(boost::make_shared<FadeToBlackLogic>());
        entity->addComponent(boost::make_shared<VanishLogic>());
        entity->initialise();
        return entity;
    }

    // Returns the id from the latest SpawnStatueClone the host sent, so it is meaningful only
    // while the link is the host.
    int spawnAt(float x)
    {
        system->spawnClone(algebra::Vector3d(x, 0, 0), algebra::Quaternion::IDENTITY, 1.0f);
        return link->sentOf<SpawnStatueClone>().back()->cloneId;
    }

    void tick(float dt = 0.05f) { system->handle(dt); }

    boost::shared_ptr<FakeLink> link = boost::make_shared<FakeLink>();
    std::vector<boost::shared_ptr<FakeFigure>> figures;
    // The factory goes through build so that every figure is recorded. The witness check always
    // reports a clear view.
    boost::shared_ptr<StatueClonesSystem> system = boost::make_shared<StatueClonesSystem>(
        link,
        [this](const algebra::Vector3d& p, const algebra::Quaternion& q, float pose) { return build(p, q, pose); },
        [](const CloneWitness&, const algebra::Vector3d&, const btCollisionObject*) { return true; });
};

TEST_F(StatueClonesTest, TheHostNumbersItsClonesAndTellsEverybodyReliably)
{
    EXPECT_EQ(0, spawnAt(1));
    EXPECT_EQ(1, spawnAt(2));
    // One packet per spawn; the second one goes reliably to every peer.
    ASSERT_EQ(2u, link->sent.size());
    EXPECT_TRUE(link->sent[1].reliable);
    EXPECT_EQ(MonsterLink::Route::ALL, link->sent[1].route);
    EXPECT_EQ((std::list<int>{0, 1}), system->getCloneIds());
}

TEST_F(StatueClonesTest, AClientAsksTheHostAndBuildsNothingUntilTheHostsIdComes)
{
    link->host = false;
    system->spawnClone(algebra::Vector3d(1, 0, 2), algebra::Quaternion::IDENTITY, 2.0f);
    ASSERT_EQ(1u, link->sentOf<SpawnStatueCloneRequest>().size());
    // The request goes only to the host, and the clone list stays empty until the host's
    // SpawnStatueClone with id 7 arrives.
    EXPECT_EQ(MonsterLink::Route::HOST, link->sent[0].route);
    EXPECT_TRUE(system->getCloneIds().empty());

    auto spawned = boost::make_shared<SpawnStatueClone>();
    spawned->cloneId = 7;
    spawned->position = algebra::Vector3d(1, 0, 2);
    spawned->orientation = algebra::Quaternion::IDENTITY;
    spawned->pose = 2.0f;
    system->onPeerPacket(packetOf(spawned), tolvek_network::Sender());
    EXPECT_EQ((std::list<int>{7}), system->getCloneIds());
}

TEST_F(StatueClonesTest, TheHostAnswersARequestWithTheNewIdToAll)
{
    auto request = boost::make_shared<SpawnStatueCloneRequest>();
    request->position = algebra::Vector3d(3, 0, 0);
    request->orientation = algebra::Quaternion::IDENTITY;
    // The host handles a peer's request like its own spawn: it takes the next id, 0 here, and
    // sends out the requested position.
    system->onPeerPacket(packetOf(request), tolvek_network::Sender());
    ASSERT_EQ(1u, link->sentOf<SpawnStatueClone>().size());
    EXPECT_EQ(0, link->sentOf<SpawnStatueClone>()[0]->cloneId);
    EXPECT_EQ(algebra::Vector3d(3, 0, 0), link->sentOf<SpawnStatueClone>()[0]->position);
}

TEST_F(StatueClonesTest, AReusedIdReplacesTheCloneAndTakesItsFigureAway)
{
    // The second clone under id 4 replaces the first: only one id remains, the first figure is
    // destroyed once, and the second is kept.
    system->createClone(algebra::Vector3d(), algebra::Quaternion::IDENTITY, 0, 4);
    system->createClone(algebra::Vector3d(), algebra::Quaternion::IDENTITY, 0, 4);
    EXPECT_EQ((std::list<int>{4}), system->getCloneIds());
    EXPECT_EQ(1, figures[0]->destroyed);
    EXPECT_EQ(0, figures[1]->destroyed);
}

TEST_F(StatueClonesTest, OverTheLimitTheOldestGoesOnePerUpdate)
{
    system->setCloneLimit(3);
    // Each of the first three clones is ticked as it is made, so they are older than 3 and 4,
    // which share an age. With five clones and a limit of 3, each tick removes one: 0 first, then
    // 1, and the third tick finds the count within the limit.
    for (int i = 0; i < 3; ++i)
    {
        spawnAt(static_cast<float>(i));
        tick();
    }
    spawnAt(3);
    spawnAt(4);
    tick();
    EXPECT_EQ((std::list<int>{1, 2, 3, 4}), system->getCloneIds());
    tick();
    EXPECT_EQ((std::list<int>{2, 3, 4}), system->getCloneIds());
    tick();
    EXPECT_EQ(3u, system->getCloneIds().size());
    EXPECT_EQ(1, figures[0]->destroyed);
    EXPECT_EQ(1, figures[1]->destroyed);
    // No message: every copy keeps its own limit.
    EXPECT_TRUE(link->sentOf<RemoveStatueClone>().empty());
}

TEST_F(StatueClonesTest, AmongEqualAgesTheLastScannedGoes)
{
    system->setCloneLimit(1);
    // Both clones are made before any tick, so their ages are equal, and the tick removes 1 and
    // keeps 0.
    spawnAt(0);
    spawnAt(1);
    tick();
    EXPECT_EQ((std::list<int>{0}), system->getCloneIds());
}

TEST_F(StatueClonesTest, ClearEmptiesEverythingAndNumberingStartsAgain)
{
    spawnAt(0);
    spawnAt(1);
    // Queuing removes nothing yet; both clones still exist when clear runs.
    system->queueRemoval(1);
    system->queueRemoval(0);
    system->clear();
    EXPECT_TRUE(system->getCloneIds().empty());
    EXPECT_TRUE(system->getRemovalQueue().empty());
    EXPECT_EQ(1, figures[0]->destroyed);
    EXPECT_EQ(0, spawnAt(5));
    // A stale id of the last stage would have taken this clone.
    tick();
    EXPECT_EQ((std::list<int>{0}), system->getCloneIds());
}

TEST_F(StatueClonesTest, ALateJoinerGetsOneListOnlyWhenClonesExist)
{
    // With no clones the request gets no answer at all.
    system->onPeerPacket(packetOf(boost::make_shared<StageStateRequest>()), tolvek_network::Sender());
    EXPECT_TRUE(link->sent.empty());
    spawnAt(0);
    spawnAt(1);
    // Clearing the two spawn packets leaves only the reply to count.
    link->sent.clear();
    system->onPeerPacket(packetOf(boost::make_shared<StageStateRequest>()), tolvek_network::Sender());
    ASSERT_EQ(1u, link->sent.size());
    EXPECT_EQ(MonsterLink::Route::REPLY, link->sent[0].route);
    auto list = link->sentOf<SpawnStatueClones>().at(0);
    ASSERT_EQ(2u, list->clones.size());
    // The list follows the clones' ids, so its last entry is clone 1 at (1, 0, 0).
    EXPECT_EQ(1, list->clones.back().cloneId);
    EXPECT_EQ(algebra::Vector3d(1, 0, 0), list->clones.back().position);
}

TEST_F(StatueClonesTest, TheHostsLifeAndRemovalReachAClientsClone)
{
    link->host = false;
    system->createClone(algebra::Vector3d(), algebra::Quaternion::IDENTITY, 0, 2);
    system->onPeerPacket(packetOf(boost::make_shared<StatueCloneLifeUpdate>(2, 5.0f)), tolvek_network::Sender());
    // The update for id 9 names no clone and has no effect. After the tick, clone 2 shows the
    // brightness FadeToBlackLogic gives for a life of 5 out of 10.
    system->onPeerPacket(packetOf(boost::make_shared<StatueCloneLifeUpdate>(9, 5.0f)), tolvek_network::Sender());
    tick();
    EXPECT_NEAR(0.2402f, figures[0]->brightness, 0.001f);
    system->onPeerPacket(packetOf(boost::make_shared<RemoveStatueClone>(2)), tolvek_network::Sender());
    // The 25 ticks give 1.25 s, longer than the fade of about a second that CloneLifeTest
    // measures.
    for (int i = 0; i < 25; ++i)
        tick();
    EXPECT_TRUE(system->getCloneIds().empty());
    EXPECT_EQ(1, figures[0]->destroyed);
    // A client sends neither life nor removal.
    EXPECT_TRUE(link->sent.empty());
}

TEST_F(StatueClonesTest, HighlightReachesEveryCloneNowAndLater)
{
    spawnAt(0);
    // The highlight reaches the clone that already exists and also the one spawned after it.
    system->setHighlight(1.0f);
    spawnAt(1);
    for (int id : system->getCloneIds())
        EXPECT_TRUE(system->getClone(id)->getComponent<CloneViewComponent>()->isHighlighted());
    // With no survivor nobody sees a clone.
    tick();
    EXPECT_FALSE(figures[0]->throughWalls);
}

// One survivor 2.9 units away, looking at the clone with a lit flashlight.
std::vector<CloneWitness> oneWitness(float distance, float battery, bool facing)
{
    // The clone is at the origin and the survivor stands at (0, 0, -distance). Facing looks along
    // +z, towards the clone; not facing looks away from it. The flashlight is always on.
    CloneWitness witness;
    witness.position = algebra::Vector3d(0, 0, -distance);
    witness.view = facing ? algebra::Vector3d(0, 0, 1) : algebra::Vector3d(0, 0, -1);
    witness.flashlightOn = true;
    witness.battery = battery;
    return {witness};
}

struct ExposureCase
{
    const char* name;
    float distance;
    float battery;
    bool facing;
    // The value the line-of-sight check returns for the witness.
    bool clear;
    bool seen;
    float rate;
};

class CloneExposureTest : public ::testing::TestWithParam<ExposureCase>
{
};

TEST_P(CloneExposureTest, SurvivorsSeeAndWearDownTheClone)
{
    const ExposureCase& row = GetParam();
    // Going by the rows, wear needs the survivor facing the clone, within 3 units (2.9 wears it,
    // 3.1 does not) and with a battery of at least 0.2. Sight needs a clear line and fails at 30.5
    // units, and a survivor who looks away still sees the clone at 2 units but not at 10.
    const CloneExposure exposure = exposeClone(
        algebra::Vector3d(), nullptr, oneWitness(row.distance, row.battery, row.facing),
        [&row](const CloneWitness&, const algebra::Vector3d&, const btCollisionObject*) { return row.clear; });
    EXPECT_EQ(row.seen, exposure.seen);
    EXPECT_FLOAT_EQ(row.rate, exposure.rate);
}

INSTANTIATE_TEST_SUITE_P(Cases, CloneExposureTest,
                         ::testing::Values(ExposureCase{"Near", 2.9f, 0.2f, true, true, true, 1.25f},
                                           ExposureCase{"WeakBattery", 2.9f, 0.19f, true, true, true, 0},
                                           ExposureCase{"JustTooFar", 3.1f, 1, true, true, true, 0},
                                           ExposureCase{"LookingAway", 2, 1, false, true, true, 0},
                                           ExposureCase{"FarLookingAway", 10, 1, false, true, false, 0},
                                           ExposureCase{"BehindAWall", 2, 1, true, false, false, 0},
                                           ExposureCase{"BeyondSight", 30.5f, 1, true, true, false, 0}),
                         [](const ::testing::TestParamInfo<ExposureCase>& info) { return info.param.name; });

TEST(CloneExposureRatesTest, EachFurtherSurvivorAddsAQuarter)
{
    std::vector<CloneWitness> witnesses;
    std::vector<float> rates;
    for (int i = 0; i < 4; ++i)
    {
        witnesses.push_back(oneWitness(2, 1, true)[0]);
        rates.push_back(
            exposeClone(algebra::Vector3d(), nullptr, witnesses,
                        [](const CloneWitness&, const algebra::Vector3d&, const btCollisionObject*) { return true; })
                .rate);
    }
    // The first survivor gives 1.25 and each further one adds 0.25.
    EXPECT_EQ((std::vector<float>{1.25f, 1.5f, 1.75f, 2.0f}), rates);
}

class CloneLifeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        entity->addComponent(boost::make_shared<CloneObjectComponent>(figure));
        entity->addComponent(life);
        entity->addComponent(boost::make_shared<FadeToBlackLogic>());
        entity->addComponent(vanish);
        entity->addComponent(notifier);
        entity->addComponent(view);
        // The witness function reads the fixture's list on each call, so a test can add or remove
        // survivors between updates.
        entity->addComponent(boost::make_shared<CloneAffectorLogic>(
            [this] { return witnesses; },
            [](const CloneWitness&, const algebra::Vector3d&, const btCollisionObject*) { return true; }));
        entity->initialise();
        // The signals are connected after initialise, so only events from the tests' updates are
        // counted.
        notifier->cloneDied.connect([this] { ++died; });
        notifier->vanishingStarted.connect([this] { ++vanishing; });
        notifier->lifeChanged.connect([this](float value) { lives.push_back(value); });
    }

    boost::shared_ptr<FakeFigure> figure = boost::make_shared<FakeFigure>();
    boost::shared_ptr<entities::Entity> entity = boost::make_shared<entities::Entity>();
    boost::shared_ptr<CloneLifeComponent> life = boost::make_shared<CloneLifeComponent>();
    boost::shared_ptr<VanishLogic> vanish = boost::make_shared<VanishLogic>();
    boost::shared_ptr<CloneEventsNotifierComponent> notifier = boost::make_shared<CloneEventsNotifierComponent>();
    boost::shared_ptr<CloneViewComponent> view = boost::make_shared<CloneViewComponent>(true);
    std::vector<CloneWitness> witnesses;
    int died = 0;
    int vanishing = 0;
    std::vector<float> lives;
};

TEST_F(CloneLifeTest, OneSurvivorWearsAFullCloneDownInEightSecondsThenItFadesAndDies)
{
    EXPECT_FLOAT_EQ(CloneObjectComponent::RISE_SECONDS, figure->riseSeconds);
    witnesses = oneWitness(2.9f, 0.2f, true);
    // At a rate of 1.25, 159 updates of 0.05 s make 7.95 s, just short of the 8 s that wear away a
    // life of 10. The 160th update starts the vanishing.
    for (int i = 0; i < 159; ++i)
        entity->update(0.05f);
    EXPECT_EQ(0, vanishing);
    EXPECT_TRUE(figure->throughWalls);
    EXPECT_LT(figure->brightness, -0.9f);
    entity->update(0.05f);
    EXPECT_EQ(1, vanishing);
    EXPECT_TRUE(vanish->isVanishing());
    // No life update at or below 0; damage stops there.
    EXPECT_GT(lives.back(), 0);
    const std::size_t updates = lives.size();
    witnesses.clear();
    // Vanishing goes on without witnesses: after 19 more updates the clone is nearly transparent
    // but alive, and the 21st update kills it. The life list does not grow after the vanishing
    // begins.
    for (int i = 0; i < 19; ++i)
        entity->update(0.05f);
    EXPECT_EQ(0, died);
    EXPECT_LT(figure->alpha, 0.1f);
    EXPECT_FALSE(figure->throughWalls);
    entity->update(0.05f);
    entity->update(0.05f);
    EXPECT_EQ(1, died);
    EXPECT_EQ(updates, lives.size());
}

TEST_F(CloneLifeTest, ASecondVanishingStartsTheSecondAgain)
{
    // The second message, 0.75 s into the vanishing, restarts it: 15 updates later the clone is
    // still alive, and 21 updates after the restart it dies.
    entity->addMessage(boost::make_shared<CloneStartVanishingMessage>());
    for (int i = 0; i < 15; ++i)
        entity->update(0.05f);
    entity->addMessage(boost::make_shared<CloneStartVanishingMessage>());
    for (int i = 0; i < 15; ++i)
        entity->update(0.05f);
    EXPECT_EQ(0, died);
    for (int i = 0; i < 6; ++i)
        entity->update(0.05f);
    EXPECT_EQ(1, died);
}

TEST_F(CloneLifeTest, ColourChangesGoToTheClonesOwnCopiesWhileHighlighted)
{
    // A survivor 2 units away who looks away still sees the clone, which makes it visible through
    // walls without wearing it down.
    witnesses = oneWitness(2, 1, false);
    entity->update(0.05f);
    ASSERT_TRUE(figure->throughWalls);
    life->setLife(5.0f);
    entity->update(0.05f);
    EXPECT_NEAR(0.2402f, figure->brightness, 0.001f);
}

TEST(CloneBrightnessTest, FullLifeIsOneHalfAboutAQuarterNoneMinusOne)
{
    // Brightness depends on life out of the maximum: 10 of 10 gives 1, 5 of 10 about 0.24, and 0
    // gives -1.
    EXPECT_NEAR(1.0f, FadeToBlackLogic::brightnessFor(10, 10), 1e-5f);
    EXPECT_NEAR(0.2402f, FadeToBlackLogic::brightnessFor(5, 10), 0.001f);
    EXPECT_NEAR(-1.0f, FadeToBlackLogic::brightnessFor(0, 10), 1e-5f);
}

TEST(CloneSerialTest, EveryCloneObjectTakesTheNextSerialOfTheRun)
{
    auto first = boost::make_shared<FakeFigure>();
    auto second = boost::make_shared<FakeFigure>();
    CloneObjectComponent a(first);
    CloneObjectComponent b(second);
    // Each new clone object gives its figure the next serial of the run, one higher than the last.
    EXPECT_EQ(first->serial + 1, second->serial);
    EXPECT_EQ(a.getSerial(), first->serial);
    EXPECT_EQ(b.getSerial(), second->serial);
}

} // namespace
