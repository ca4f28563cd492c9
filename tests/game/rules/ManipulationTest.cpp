// The host's grab decisions, its constraints and what each copy shows.

#include <string>
#include <vector>

#include <BulletDynamics/Dynamics/btDynamicsWorld.h>
#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "engine/world/physics/PhysicsSystem.h"
#include "game/protocol/GrabObjectResponse.h"
#include "game/rules/ManipulationSystem.h"
#include "rules/ItemFixture.h"

namespace
{

using tolvek::SURVIVOR_0;
using tolvek::SURVIVOR_1;
typedef std::vector<std::string> Texts;

// Fixture that builds a ManipulationSystem from the item fixture's characters, physics system,
// client and deeds, with the fixture's stage already loaded into it. It counts every object-hit
// signal in hits and measures constraints against a baseline taken once setup is done.
class ManipulationTest : public rules_test::ItemFixture
{
protected:
    void SetUp() override
    {
        ItemFixture::SetUp();
        system = boost::make_shared<tolvek::ManipulationSystem>(characters, engine->getPhysicsSystem(), client, deeds);
        // The stage has to be loaded before any grab, because without a stage the system ignores
        // grab requests.
        system->onStageLoaded(stage);
        system->connectObjectHit([this](boost::shared_ptr<old_entities::Object>) { ++hits; });
        // Constraints already in the world, such as stage joints, are recorded here, so
        // constraints() counts only the ones the system adds.
        constraintsBefore = world()->getNumConstraints();
    }

    void TearDown() override
    {
        // The system is dropped first, while the physics system it was given is still set up by
        // the base fixture.
        system.reset();
        ItemFixture::TearDown();
    }

    boost::shared_ptr<btDynamicsWorld> world() const { return engine->getPhysicsSystem()->getWorld(); }
    // For example, with 2 constraints at setup and 3 now, this returns 1.
    int constraints() const { return world()->getNumConstraints() - constraintsBefore; }

    // A locked object: frozen, its mask the base plus the key's id.
    boost::shared_ptr<old_entities::Object> locked(const std::string& kind, int mask)
    {
        boost::shared_ptr<old_entities::Object> made = object(mask, kind);
        // Freezing makes the object static, so the tests read a successful unlock as isStatic()
        // turning false.
        made->freeze();
        return made;
    }

    boost::shared_ptr<tolvek::ManipulationSystem> system;
    int constraintsBefore = 0;
    int hits = 0;
};

struct UnlockCase
{
    const char* name;
    const char* kind;
    int mask;
    tolvek::CharacterType grabber;
    bool alive;          // the grabber's survivor is in play
    // Ids of the items put into the grabber's inventory before the grab.
    std::vector<int> held;
    bool unlocked;
    // Whether the object is expected to be gone from the entities after the grab.
    bool gone;
    // The constraints expected to remain after the grab, counted from the setup baseline.
    int constraints;
    Texts texts;
    int doorsUnlocked;
    int barricadesBroken;
};

class UnlockTest : public ManipulationTest, public ::testing::WithParamInterface<UnlockCase>
{
};

// On the host, whose player plays survivor 0.
TEST_P(UnlockTest, TheHostUnlocksOnlyForTheKeyHolder)
{
    const UnlockCase& c = GetParam();
    hostAs();
    // With alive false no survivor is fetched, so the grabber carries no items at all.
    if (c.alive)
    {
        boost::shared_ptr<tolvek::Human> human = survivor(c.grabber);
        for (int id : c.held)
            human->getInventory()->addItem(boost::make_shared<tolvek::Item>(id), false);
    }
    const boost::shared_ptr<old_entities::Object> target = locked(c.kind, c.mask);
    const int id = target->getId();

    system->grab(c.grabber, id, target->getPosition());

    EXPECT_EQ(c.gone, !entities->getObject(id));
    // A removed object has nothing left to check for staticness.
    if (!c.gone)
    {
        EXPECT_EQ(c.unlocked, !target->isStatic());
    }
    // A failed unlock rattles, which raises exactly one hit; a successful unlock raises none.
    EXPECT_EQ(c.unlocked ? 0 : 1, hits);
    EXPECT_EQ(c.constraints, constraints());
    EXPECT_EQ(c.texts, texts);
    // The deed counters only move when the unlocking character is survivor 0, the host player's
    // own survivor.
    EXPECT_EQ(c.doorsUnlocked, deeds->stats["doors_unlocked"]);
    EXPECT_EQ(c.barricadesBroken, deeds->stats["barricades_broken"]);
}

// Door mask 1037 opens with key 37 and drawer mask 1512 with key 12; both leave one constraint.
// Barricade mask 2036 with key 36 is removed and leaves none. Survivor 1 holding key 5 unlocks
// door 1005, but no deed is counted. Key 36 against mask 1037 rattles. A monster, or a survivor
// that is not in play, rattles too. The last lambda names each test after its case.
INSTANTIATE_TEST_SUITE_P(
    Unlocks, UnlockTest,
    ::testing::Values(
        UnlockCase{"Door", "rules_door", 1037, SURVIVOR_0, true, {37}, true, false, 1,
                   {"Item Silver Key used to unlock a door"}, 1, 0},
        UnlockCase{"DrawerBySecondTest", "rules_drawer", 1512, SURVIVOR_0, true, {12}, true, false, 1,
                   {"Item Silver Key used to unlock a drawer"}, 1, 0},
        UnlockCase{"BarricadeLeavesNoConstraint", "rules_barricade", 2036, SURVIVOR_0, true, {36}, true, true, 0,
                   {"Item Silver Key used to loose a board"}, 0, 1},
        UnlockCase{"AnotherSurvivorsDeedIsNotCountedHere", "rules_door", 1005, SURVIVOR_1, true, {5}, true, false, 1,
                   {"Item Rusty Key used to unlock a door"}, 0, 0},
        UnlockCase{"WithoutTheKeyItRattles", "rules_door", 1037, SURVIVOR_0, true, {36}, false, false, 0, {}, 0, 0},
        UnlockCase{"MonsterRattles", "rules_door", 1037, tolvek::BLIND, false, {}, false, false, 0, {}, 0, 0},
        UnlockCase{"NobodyAliveRattles", "rules_door", 1037, SURVIVOR_1, false, {}, false, false, 0, {}, 0, 0}),
    [](const ::testing::TestParamInfo<UnlockCase>& info) { return std::string(info.param.name); });

// One constraint per character: a second grab replaces it; release, death and unload take it away.
TEST_F(ManipulationTest, EachCharacterHoldsOneConstraintUntilItLetsGo)
{
    hostAs();
    boost::shared_ptr<tolvek::Human> human = survivor(SURVIVOR_0);
    const boost::shared_ptr<old_entities::Object> door = object(1000, "rules_door");
    const boost::shared_ptr<old_entities::Object> drawer = object(1500, "rules_drawer");

    system->grab(SURVIVOR_0, door->getId(), door->getPosition());
    // Survivor 0's second grab replaces its door constraint. BLIND then holds the door, so the
    // count is 2 rather than 3.
    system->grab(SURVIVOR_0, drawer->getId(), drawer->getPosition());
    system->grab(tolvek::BLIND, door->getId(), door->getPosition());
    EXPECT_EQ(2, constraints());
    EXPECT_EQ(0, hits);

    system->release(tolvek::BLIND);
    // A second release by a character that holds nothing changes nothing.
    system->release(tolvek::BLIND);
    EXPECT_EQ(1, constraints());
    system->onCharacterDied(human);
    EXPECT_FALSE(system->isGrabbing(SURVIVOR_0));
    EXPECT_EQ(0, constraints());

    system->grab(SURVIVOR_0, door->getId(), door->getPosition());
    system->grab(SURVIVOR_1, drawer->getId(), drawer->getPosition());
    // Unloading the stage drops both survivors' constraints at once.
    system->onStageUnloaded();
    EXPECT_EQ(0, constraints());
    // Without a stage the requests are ignored.
    system->requestGrab(SURVIVOR_0, door->getId(), door->getPosition());
    EXPECT_EQ(0, constraints());
}

// The host's answers on a client: a refusal rattles, a grant unlocks a static object once.
TEST_F(ManipulationTest, ResponsesUnlockOrRattleOnAClient)
{
    joinAs(0);
    // Door 1036 opens with key 36; boards 2013 open with key 13.
    const boost::shared_ptr<old_entities::Object> door = locked("rules_door", 1036);
    const boost::shared_ptr<old_entities::Object> boards = locked("rules_barricade", 2013);
    // Builds a GrabObjectResponse marked as coming from the host and feeds it to the system, as a
    // client would receive it.
    auto respond = [this](tolvek::GrabResult result, int id, tolvek::CharacterType grabber) {
        tolvek_network::Sender sender;
        sender.fromHost = true;
        system->onPeerPacket(session_harness::udp(boost::make_shared<tolvek::GrabObjectResponse>(result, id, grabber),
                                                  session_harness::address(HOST_PORT)),
                             sender);
    };

    // The refusal leaves the door frozen and counts one hit.
    respond(tolvek::GRAB_REFUSED, door->getId(), tolvek::BLIND);
    EXPECT_TRUE(door->isStatic());
    EXPECT_EQ(1, hits);

    respond(tolvek::GRAB_GRANTED, door->getId(), SURVIVOR_0);
    // The duplicate grant finds the door no longer static, so it adds no second message or deed.
    respond(tolvek::GRAB_GRANTED, door->getId(), SURVIVOR_0);
    respond(tolvek::GRAB_GRANTED, boards->getId(), SURVIVOR_1);
    EXPECT_FALSE(door->isStatic());
    EXPECT_FALSE(entities->getObject(boards->getId()));
    EXPECT_EQ((Texts{"Item Silver Key used to unlock a door", "Item Crowbar used to loose a board"}), texts);
    // Only survivor 0, this client's own character, counts a deed; the boards opened for survivor
    // 1 leave barricades_broken at 0.
    EXPECT_EQ(1, deeds->stats["doors_unlocked"]);
    EXPECT_EQ(0, deeds->stats["barricades_broken"]);
    // On a client, granted responses create no constraints.
    EXPECT_EQ(0, constraints());
}

} // namespace
