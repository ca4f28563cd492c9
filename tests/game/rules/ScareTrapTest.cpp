// Which traps may be armed, arming them, and the host's watch.

#include <set>
#include <string>
#include <vector>

#include <OgreEntity.h>
#include <OgreMaterialManager.h>
#include <OgreSubEntity.h>
#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "engine/core/utils/Randomizer.h"
#include "engine/world/old_entities/Actor.h"
#include "game/protocol/ArmScareTrap.h"
#include "game/protocol/ResetScareTrap.h"
#include "game/protocol/TriggerScareTrap.h"
#include "game/rules/ScareTrap.h"
#include "game/rules/ScareTrapSystem.h"
#include "rules/ItemFixture.h"

namespace
{

// Counts each trap trigger that reaches hearing; the position is ignored.
class CountingHearing : public tolvek::TrapHearing
{
public:
    void onTrapTriggered(const algebra::Vector3d&) override { ++heard; }
    int heard = 0;
};

class ScareTrapTest : public rules_test::ItemFixture
{
protected:
    void SetUp() override
    {
        ItemFixture::SetUp();
        // The system starts without a stage; load() supplies one through onStageLoaded.
        system = boost::make_shared<tolvek::ScareTrapSystem>(hearing, characters, engine->getCollisionTester(), client,
                                                             deeds);
        system->connectTriggered([this](boost::shared_ptr<tolvek::ScareTrap>) { ++triggered; });
    }

    void TearDown() override
    {
        system.reset();
        ItemFixture::TearDown();
    }

    // Traps a metre apart along z, far from where the survivors stand.
    void load(int count, const std::string& name = "Factory", bool blackLakeWoods = false)
    {
        // Each call builds a new StageData and Stage, replacing the fixture's stage.
        auto data = boost::make_shared<tolvek::StageData>();
        data->name = name;
        data->blackLakeWoods = blackLakeWoods;
        stage = boost::make_shared<tolvek::Stage>(data, nullptr, engine->getPhysicsSystem());
        for (int i = 0; i < count; ++i)
            object(tolvek::ScareTrapSystem::ARMABLE_MASK, "rules_trap")
                ->setPosition(algebra::Vector3d(-20, 0, static_cast<float>(i)));
        system->onStageLoaded(stage);
    }

    // Every packet is presented as coming from the host, with no address or player id.
    void receive(boost::shared_ptr<network::UdpPacket> packet)
    {
        tolvek_network::Sender sender;
        sender.fromHost = true;
        system->onPeerPacket(packet, sender);
    }

    // Indices of the traps whose object still has the armable mask; each of those must also carry
    // the armable custom parameter.
    std::set<int> armable() const
    {
        std::set<int> found;
        for (std::size_t i = 0; i < system->getTraps().size(); ++i)
        {
            const auto& object = *system->getTraps()[i]->getObject();
            if (object.getMask() == tolvek::ScareTrapSystem::ARMABLE_MASK)
            {
                EXPECT_EQ(tolvek::ScareTrapSystem::ARMABLE_VALUE, object.getCustomParameter());
                found.insert(static_cast<int>(i));
            }
        }
        return found;
    }

    std::set<int> armed() const
    {
        std::set<int> found;
        for (std::size_t i = 0; i < system->getTraps().size(); ++i)
            if (system->getTraps()[i]->isArmed())
                found.insert(static_cast<int>(i));
        return found;
    }

    boost::shared_ptr<CountingHearing> hearing = boost::make_shared<CountingHearing>();
    boost::shared_ptr<tolvek::ScareTrapSystem> system;
    int triggered = 0;
};

TEST_F(ScareTrapTest, AShareDrawsTheSameTrapsForTheSameSeed)
{
    load(10);
    system->resetTraps(0.45f, 1234);
    // With 10 traps, a 0.45 share under seed 1234 leaves 4 traps armable and none armed.
    const std::set<int> first = armable();
    EXPECT_EQ(4u, first.size());
    EXPECT_TRUE(armed().empty());

    system->resetTraps(0.45f, 98765);
    // Drawing with another seed in between does not change the result, so the draw depends only on
    // the seed.
    system->resetTraps(0.45f, 1234);
    EXPECT_EQ(first, armable());

    // A share of 1 makes all 10 traps armable; a share of 0 makes none armable.
    system->resetTraps(1.0f, 5);
    EXPECT_EQ(10u, armable().size());
    system->resetTraps(0.0f, 5);
    EXPECT_TRUE(armable().empty());
}

struct RepeatCase
{
    const char* stage;
    bool blackLakeWoods;
    // Number of random draws in the repeat mode: 2 of 10 traps in the factory stage, 3 in the
    // woods.
    int draws;
};

class RepeatDrawTest : public ScareTrapTest, public ::testing::WithParamInterface<RepeatCase>
{
};

// The repeat mode arms the drawn traps at once and leaves every mask at 0; a
// trap drawn twice counts twice.
TEST_P(RepeatDrawTest, TheRepeatModeArmsAFifthOrThreeTenthsOfTheTraps)
{
    load(10, GetParam().stage, GetParam().blackLakeWoods);
    const int seed = 4242;
    // The repeat mode arms the traps at once by drawing; the 0.9 share does not decide how many
    // are armed.
    receive(session_harness::udp(boost::make_shared<tolvek::ResetScareTrap>(seed, 0.9f, true, 200.0f),
                                 session_harness::address(HOST_PORT)));
    // The test replays the same Randomizer draws over indices 0 to 9. The set merges repeated
    // indices, so fewer traps than draws can be armed.
    utils::Randomizer random(seed);
    std::set<int> expected;
    for (int i = 0; i < GetParam().draws; ++i)
        expected.insert(random.randomInt(0, 9));
    EXPECT_EQ(expected, armed());
    EXPECT_TRUE(armable().empty());
}

INSTANTIATE_TEST_SUITE_P(Repeats, RepeatDrawTest,
                         ::testing::Values(RepeatCase{"Factory", false, 2}, RepeatCase{"Black_Lake_Woods", true, 3}));

struct RangeCase
{
    float x;
    float height;
    bool fires;
};

class TrapRangeTest : public ScareTrapTest, public ::testing::WithParamInterface<RangeCase>
{
};

// Range is measured on the ground plane only.
TEST_P(TrapRangeTest, ASurvivorWithinRangeOnTheGroundSetsOffAnArmedTrap)
{
    hostAs();
    load(1);
    const auto trap = system->getTraps()[0];
    // The trap sits at (40, 0, 0) and the survivor stands at x = 40 plus the case's offset, at the
    // case's height.
    trap->getObject()->setPosition(algebra::Vector3d(40, 0, 0));
    ASSERT_TRUE(system->armTrap(trap->getObject()->getId()));
    survivor(tolvek::SURVIVOR_0)->getActor()->setPosition(algebra::Vector3d(40 + GetParam().x, GetParam().height, 0));

    // One tick is exactly one check period long.
    system->handle(1.0f / tolvek::ScareTrapSystem::FREQUENCY);
    EXPECT_EQ(GetParam().fires ? 1 : 0, triggered);
    EXPECT_EQ(GetParam().fires ? 1 : 0, hearing->heard);
    // A trap that fires is disarmed; one that does not fire stays armed.
    EXPECT_EQ(!GetParam().fires, trap->isArmed());
}

INSTANTIATE_TEST_SUITE_P(Ranges, TrapRangeTest,
                         ::testing::Values(RangeCase{6.0f, 0, true}, RangeCase{6.0f, 3, true},
                                           RangeCase{6.01f, 0, false}, RangeCase{-5.0f, -2, true}));

TEST_F(ScareTrapTest, TwoSurvivorsInOneTickSetATrapOffTwiceThenItRests)
{
    hostAs();
    load(1);
    const auto trap = system->getTraps()[0];
    trap->getObject()->setPosition(algebra::Vector3d(40, 0, 0));
    system->armTrap(trap->getObject()->getId());
    // Both survivors stand 3 units from the trap. The first tick fires it once for each of them;
    // by the second tick it is disarmed and adds nothing.
    survivor(tolvek::SURVIVOR_0)->getActor()->setPosition(algebra::Vector3d(43, 0, 0));
    survivor(tolvek::SURVIVOR_1)->getActor()->setPosition(algebra::Vector3d(40, 0, 3));
    system->handle(0.05f);
    system->handle(0.05f);
    EXPECT_EQ(2, triggered);
    EXPECT_EQ(2, hearing->heard);
}

struct ArmCase
{
    int localRow;
    // Whether this copy's local player row counts the arming as a deed: row 2 does, row 0 does
    // not.
    int trapsActivated;
};

class ArmTest : public ScareTrapTest, public ::testing::WithParamInterface<ArmCase>
{
};

// A client's request changes nothing; the host's answer arms, and only the
// monster player's copy counts it.
TEST_P(ArmTest, AClientArmsOnTheHostsAnswer)
{
    joinAs(GetParam().localRow);
    load(3);
    // A share of 1 makes all three traps armable before the host's answer arrives.
    system->resetTraps(1.0f, 7);
    const int id = system->getTraps()[1]->getObject()->getId();
    int armedSignals = 0;
    system->connectArmed([&armedSignals](boost::shared_ptr<tolvek::ScareTrap>) { ++armedSignals; });

    // A client's own request arms nothing until the host answers.
    system->requestArm(id);
    EXPECT_TRUE(armed().empty());
    receive(session_harness::udp(boost::make_shared<tolvek::ArmScareTrap>(id), session_harness::address(HOST_PORT)));
    // The repeated answer raises no second armed signal, and the unknown id 9999 is ignored.
    receive(session_harness::udp(boost::make_shared<tolvek::ArmScareTrap>(id), session_harness::address(HOST_PORT)));
    receive(session_harness::udp(boost::make_shared<tolvek::ArmScareTrap>(9999), session_harness::address(HOST_PORT)));

    EXPECT_EQ(std::set<int>{1}, armed());
    // Arming clears the trap's armable mask to 0.
    EXPECT_EQ(0, system->getTraps()[1]->getObject()->getMask());
    EXPECT_EQ(1, armedSignals);
    EXPECT_EQ(GetParam().trapsActivated, deeds->stats["traps_activated"]);
}

INSTANTIATE_TEST_SUITE_P(Arming, ArmTest, ::testing::Values(ArmCase{2, 1}, ArmCase{0, 0}));

TEST_F(ScareTrapTest, TheHostAppliesItsOwnRequestsAtOnce)
{
    hostAs();
    load(10);
    system->requestReset(0.5f, false, 0);
    const std::set<int> drawn = armable();
    // On the host a 0.5 share of 10 traps is applied at once, leaving 5 armable.
    ASSERT_EQ(5u, drawn.size());
    const int chosen = *drawn.begin();
    int other = 0;
    // Finds the lowest index that was not drawn, to try arming a trap that is not armable.
    while (drawn.count(other))
        ++other;
    system->requestArm(system->getTraps()[chosen]->getObject()->getId());
    system->requestArm(system->getTraps()[other]->getObject()->getId());
    EXPECT_EQ(std::set<int>{chosen}, armed());
    // The armed trap loses its armable mask, so 5 armable become 4, and the request for the
    // undrawn trap is refused.
    EXPECT_EQ(4u, armable().size());
}

// In the repeat mode the host draws again every interval.
TEST_F(ScareTrapTest, TheHostRedrawsEveryIntervalInTheRepeatMode)
{
    hostAs();
    load(10);
    // A zero share in the repeat mode still arms traps, drawing again every 1.0 of time.
    system->requestReset(0, true, 1.0f);
    EXPECT_FALSE(armed().empty());
    for (int round = 0; round < 2; ++round)
    {
        for (const auto& trap : system->getTraps())
            trap->setArmed(false);
        // 0.6 is short of the interval, so nothing is drawn; the second 0.6 passes it.
        system->handle(0.6f);
        EXPECT_TRUE(armed().empty());
        system->handle(0.6f);
        EXPECT_FALSE(armed().empty());
        EXPECT_TRUE(armable().empty());
    }
}

// Until the host answers, a client's traps stay as the stage built them: all armable.
TEST_F(ScareTrapTest, AClientsResetWaitsAndTheHostsTriggerPlaysTheTrap)
{
    joinAs(2);
    load(4);
    // Until the host answers, the reset is held, so every trap keeps the mask the stage gave it.
    system->requestReset(0.0f, false, 0);
    for (const auto& built : system->getTraps())
        EXPECT_EQ(tolvek::ScareTrapSystem::ARMABLE_MASK, built->getObject()->getMask());

    const auto trap = system->getTraps()[2];
    trap->setArmed(true);
    const auto from = session_harness::address(HOST_PORT);
    // The host's trigger fires the trap once and disarms it; the unknown id 12345 is ignored.
    receive(session_harness::udp(boost::make_shared<tolvek::TriggerScareTrap>(trap->getObject()->getId()), from));
    receive(session_harness::udp(boost::make_shared<tolvek::TriggerScareTrap>(12345), from));
    EXPECT_EQ(1, triggered);
    EXPECT_FALSE(trap->isArmed());
    // A trigger received from the host does not reach the hearing on this client.
    EXPECT_EQ(0, hearing->heard);
}

// The Statue's player sees a trap that went off in the game data's highlight.
TEST_F(ScareTrapTest, AHighlightedTrapWearsTheHighlightAndGetsItsOwnBack)
{
    load(1);
    const auto trap = system->getTraps()[0];
    Ogre::Entity* model = trap->getObject()->getOgreEntity();
    // The trap's own material is recorded before highlighting, so it can be compared after the
    // restore.
    const std::string own = model->getSubEntity(0)->getMaterialName();
    ASSERT_TRUE(Ogre::MaterialManager::getSingleton().getByName(tolvek::ScareTrap::HIGHLIGHT_MATERIAL));
    trap->highlight();
    EXPECT_EQ(tolvek::ScareTrap::HIGHLIGHT_MATERIAL, model->getSubEntity(0)->getMaterialName());
    trap->restoreMaterials();
    EXPECT_EQ(own, model->getSubEntity(0)->getMaterialName());
}

TEST_F(ScareTrapTest, TheWoodsWidenTheArmingRadiusButNotTheTrapsAndUnloadForgetsAll)
{
    load(2, "Black_Lake_Woods", true);
    // The woods flag leaves each trap's range at RADIUS.
    for (const auto& trap : system->getTraps())
        EXPECT_FLOAT_EQ(tolvek::ScareTrapSystem::RADIUS, trap->getRange());
    // Unloading empties the trap list, and the next load builds a new list from its own stage.
    system->onStageUnloaded();
    EXPECT_TRUE(system->getTraps().empty());
    load(1);
    EXPECT_FLOAT_EQ(tolvek::ScareTrapSystem::RADIUS, system->getTraps()[0]->getRange());
}

} // namespace
