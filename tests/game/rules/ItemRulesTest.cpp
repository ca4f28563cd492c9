// Picking items and batteries, looting bodies and the late joiner's items.

#include <algorithm>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "game/protocol/AddDeadItems.h"
#include "game/protocol/AddItem.h"
#include "game/protocol/CharacterItems.h"
#include "game/protocol/CharactersItems.h"
#include "game/rules/BodyFacts.h"
#include "game/rules/ItemRules.h"
#include "rules/ItemFixture.h"

namespace
{

using tolvek::SURVIVOR_0;
using tolvek::SURVIVOR_1;
typedef std::vector<std::string> Texts;

class ItemRulesTest : public rules_test::ItemFixture
{
protected:
    void SetUp() override
    {
        ItemFixture::SetUp();
        // The rules share the fixture's handler, client and deeds, and get the fixture's stage
        // before any test runs.
        rules = boost::make_shared<tolvek::ItemRules>(characters, client, deeds);
        rules->onStageLoaded(stage);
    }

    void TearDown() override
    {
        rules.reset();
        ItemFixture::TearDown();
    }

    // Feeds a packet straight to the rules as if the host had sent it.
    void receive(boost::shared_ptr<network::UdpPacket> packet)
    {
        tolvek_network::Sender sender;
        sender.address = packet->address();
        sender.fromHost = true;
        rules->onPeerPacket(packet, sender);
    }

    boost::shared_ptr<tolvek::ItemRules> rules;
};

// One pick: this copy's role, the picker's state before, the picked object, and what the stage,
// inventory, battery, texts and deeds must show after.
struct PickCase
{
    const char* name;
    int localRow;               // this copy's player: row 0 plays survivor 0, row 1 survivor 1, row 2 the Blind
    tolvek::CharacterType picker;
    std::vector<int> held;      // the picker's items before
    int mask;                   // of the picked object
    float battery;
    bool taken;                 // the object went
    std::vector<int> heldAfter;
    float batteryAfter;
    Texts texts;
    std::vector<std::string> achievements;
    int batteriesPicked;
};

class PickTest : public ItemRulesTest, public ::testing::WithParamInterface<PickCase>
{
};

// Results apply on every copy as the host's AddItem arrives; each copy shows its own texts.
TEST_P(PickTest, AResultChangesTheStageAndTellsOnlyWhatThisCopyShouldSee)
{
    const PickCase& c = GetParam();
    // The row this copy joins as decides whose view the texts are written from; row 0 is the
    // picker itself.
    joinAs(c.localRow);
    boost::shared_ptr<tolvek::Human> picker = survivor(c.picker);
    for (int id : c.held)
        picker->getInventory()->addItem(boost::make_shared<tolvek::Item>(id), false);
    picker->setBattery(c.battery);
    const boost::shared_ptr<old_entities::Object> target = object(c.mask);
    // The id is kept before the pick, because a taken object can no longer be asked for it.
    const int id = target->getId();

    // The host's AddItem, not a local request, is what makes the change on this copy.
    receive(session_harness::udp(boost::make_shared<tolvek::AddItem>(c.picker, id),
                                 session_harness::address(HOST_PORT)));

    // taken means the object no longer exists in the entity manager.
    EXPECT_EQ(c.taken, !entities->getObject(id));
    EXPECT_EQ(c.heldAfter, ids(*picker->getInventory()));
    EXPECT_FLOAT_EQ(c.batteryAfter, picker->getBattery());
    EXPECT_EQ(c.texts, texts);
    EXPECT_EQ(c.achievements, deeds->achievements);
    EXPECT_EQ(c.batteriesPicked, deeds->stats["batteries_picked"]);
}

std::vector<int> oneToNine()
{
    // With these nine held, picking a tenth earns the many-items achievement, while the eight
    // reached in NinthItemIsNotMany earn none.
    return {1, 2, 3, 4, 5, 6, 7, 8, 9};
}

// Cases cover an own item; an own duplicate id, refused with a text and left in place, and the
// same seen by another player silently; an own battery filling the flashlight to 1 and counting a
// pick; another's battery taken without changing the battery on this copy; and another's item
// announced to survivors only, while the monster's row and a free row see nothing.
INSTANTIATE_TEST_SUITE_P(
    Picks, PickTest,
    ::testing::Values(
        PickCase{"OwnSilverKey", 0, SURVIVOR_0, {}, 36, 0.5f, true, {36}, 0.5f, {"You got a Silver Key"},
                 {"pick_a_silver_key"}, 0},
        PickCase{"OwnCrowbar", 0, SURVIVOR_0, {5}, 13, 0.5f, true, {5, 13}, 0.5f, {"You got a Crowbar"},
                 {"pick_a_hammer_or_crowbar"}, 0},
        PickCase{"HeldIdStays", 0, SURVIVOR_0, {36}, 36, 0.5f, false, {36}, 0.5f, {"You already have this item"},
                 {}, 0},
        PickCase{"OthersHeldIdSaysNothingHere", 1, SURVIVOR_0, {36}, 36, 0.5f, false, {36}, 0.5f, {}, {}, 0},
        PickCase{"TenthItem", 0, SURVIVOR_0, oneToNine(), 10, 0.5f, true, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 0.5f,
                 {"You got a Kitchen Key"}, {"hold_more_than_10_items"}, 0},
        PickCase{"NinthItemIsNotMany", 0, SURVIVOR_0, {1, 2, 3, 4, 5, 6, 7}, 9, 0.5f, true,
                 {1, 2, 3, 4, 5, 6, 7, 9}, 0.5f, {"You got a Metal Key"}, {}, 0},
        PickCase{"OwnBattery", 0, SURVIVOR_0, {}, 502, 0.75f, true, {}, 1.0f, {"You got a battery"}, {}, 1},
        PickCase{"OthersBattery", 1, SURVIVOR_0, {}, 502, 0.2f, true, {}, 0.2f, {}, {}, 0},
        PickCase{"OthersItem", 1, SURVIVOR_0, {}, 88, 0.5f, true, {88}, 0.5f, {"Player Ann got a Hammer"}, {}, 0},
        PickCase{"MonsterSeesNoText", 2, SURVIVOR_0, {}, 88, 0.5f, true, {88}, 0.5f, {}, {}, 0},
        PickCase{"FreeRowSeesNoText", 4, SURVIVOR_0, {}, 88, 0.5f, true, {88}, 0.5f, {}, {}, 0}),
    [](const ::testing::TestParamInfo<PickCase>& info) { return std::string(info.param.name); });

// Outside a session this copy has no row of its own.
TEST_F(ItemRulesTest, ACopyWithoutItsOwnRowChangesNothing)
{
    // No hostAs or joinAs here, so both the pick and the looting are dropped.
    boost::shared_ptr<tolvek::Human> picker = survivor(SURVIVOR_0);
    const boost::shared_ptr<old_entities::Object> key = object(88);
    boost::shared_ptr<tolvek::Human> dead = body(SURVIVOR_1, {5});
    receive(session_harness::udp(boost::make_shared<tolvek::AddItem>(SURVIVOR_0, key->getId()),
                                 session_harness::address(HOST_PORT)));
    receive(session_harness::udp(boost::make_shared<tolvek::AddDeadItems>(SURVIVOR_0, dead->getActor()->getId()),
                                 session_harness::address(HOST_PORT)));
    EXPECT_TRUE(entities->getObject(key->getId()));
    EXPECT_TRUE(ids(*picker->getInventory()).empty());
    EXPECT_EQ(std::vector<int>{5}, ids(*dead->getInventory()));
    // The body keeps its items and its mask of -1.
    EXPECT_EQ(-1, dead->getActor()->getMask());
}

// The local refusal happens before anything is sent: a client keeps its battery object.
TEST_F(ItemRulesTest, AFlashlightAboveThreeQuartersRefusesABatteryOnThePickersCopy)
{
    hostAs();
    boost::shared_ptr<tolvek::Human> picker = survivor(SURVIVOR_0);
    const boost::shared_ptr<old_entities::Object> battery = object(tolvek::ItemRules::BATTERY_MASK);
    // 0.76 is above three quarters, so the pick is refused locally and the object stays.
    picker->setBattery(0.76f);
    rules->requestPickItem(SURVIVOR_0, battery->getId());
    EXPECT_TRUE(entities->getObject(battery->getId()));
    EXPECT_EQ(Texts{"Your flashlight is already charged!"}, texts);

    // Exactly 0.75 is allowed: the battery goes and the flashlight fills to 1.
    picker->setBattery(0.75f);
    rules->requestPickItem(SURVIVOR_0, battery->getId());
    EXPECT_FALSE(entities->getObject(battery->getId()));
    EXPECT_FLOAT_EQ(1.0f, picker->getBattery());
}

// A client's own request changes nothing until the host answers.
TEST_F(ItemRulesTest, AClientsRequestWaitsForTheHost)
{
    joinAs(0);
    boost::shared_ptr<tolvek::Human> picker = survivor(SURVIVOR_0);
    const boost::shared_ptr<old_entities::Object> key = object(36);
    // Only the request goes out; inventory and object wait for the host's AddItem.
    rules->requestPickItem(SURVIVOR_0, key->getId());
    EXPECT_TRUE(entities->getObject(key->getId()));
    EXPECT_TRUE(ids(*picker->getInventory()).empty());
}

TEST_F(ItemRulesTest, WithoutAStageNothingIsPickedOrLooted)
{
    hostAs();
    boost::shared_ptr<tolvek::Human> picker = survivor(SURVIVOR_0);
    body(SURVIVOR_1, {5});
    const boost::shared_ptr<old_entities::Object> key = object(36);
    // After unloading, a pick request, a looting request and a received AddItem all leave the
    // stage, inventory and texts untouched.
    rules->onStageUnloaded();
    rules->requestPickItem(SURVIVOR_0, key->getId());
    rules->requestTakeDeadItems(SURVIVOR_0, tolvek::CharacterHandler::FIRST_BODY_ID);
    receive(session_harness::udp(boost::make_shared<tolvek::AddItem>(SURVIVOR_0, key->getId()),
                                 session_harness::address(HOST_PORT)));
    EXPECT_TRUE(entities->getObject(key->getId()));
    EXPECT_TRUE(ids(*picker->getInventory()).empty());
    EXPECT_TRUE(texts.empty());
}

// One looting: this copy's row, the body's ids, the looter's ids before and after, and the
// expected texts and achievements.
struct LootCase
{
    const char* name;
    int localRow;
    std::vector<int> onBody;
    std::vector<int> held;
    std::vector<int> heldAfter;
    Texts texts;
    std::vector<std::string> achievements;
};

class LootTest : public ItemRulesTest, public ::testing::WithParamInterface<LootCase>
{
};

// Only the missing ids move, in the body's order, the very same items; the
// body is spent whatever it held.
TEST_P(LootTest, ALootingEmptiesTheBodyForGood)
{
    const LootCase& c = GetParam();
    joinAs(c.localRow);
    // The looter is always SURVIVOR_0, played by row 0, so localRow 0 views its own looting.
    boost::shared_ptr<tolvek::Human> looter = survivor(SURVIVOR_0);
    for (int id : c.held)
        looter->getInventory()->addItem(boost::make_shared<tolvek::Item>(id), false);
    boost::shared_ptr<tolvek::Human> dead = body(tolvek::SURVIVOR_2, c.onBody);
    // The body's item pointers are copied before looting so the moved items can be checked for
    // identity.
    const std::vector<boost::shared_ptr<tolvek::Item>> before = dead->getInventory()->getItems();

    receive(session_harness::udp(boost::make_shared<tolvek::AddDeadItems>(SURVIVOR_0, dead->getActor()->getId()),
                                 session_harness::address(HOST_PORT)));

    EXPECT_EQ(c.heldAfter, ids(*looter->getInventory()));
    EXPECT_EQ(c.texts, texts);
    EXPECT_EQ(c.achievements, deeds->achievements);
    // However much moved, the body ends empty, marked LOOTED_MASK, with custom parameter 0 and
    // physics off.
    EXPECT_TRUE(dead->getInventory()->getItems().empty());
    EXPECT_EQ(tolvek::ItemRules::LOOTED_MASK, dead->getActor()->getMask());
    EXPECT_EQ(0, dead->getActor()->getCustomParameter());
    EXPECT_FALSE(dead->getActor()->isPhysicsEnabled());
    // Every body item whose id the looter did not already hold must now be the same object in the
    // looter's inventory, not a copy with the same id.
    for (const auto& item : before)
        for (const auto& held : looter->getInventory()->getItems())
            if (held->getId() == item->getId() && !std::count(c.held.begin(), c.held.end(), item->getId()))
            {
                EXPECT_EQ(item, held);
            }
}

// In the first case 12 is already held, so 5 and 36 are appended in the body's order to give {12,
// 5, 36}; TenthByLooting reaches ten items and earns the achievement; an empty body gives a
// found-nothing text worded for the viewer.
INSTANTIATE_TEST_SUITE_P(
    Lootings, LootTest,
    ::testing::Values(
        LootCase{"OnlyMissingIdsInBodyOrder", 0, {5, 12, 36}, {12}, {12, 5, 36},
                 {"You got a Rusty Key", "You got a Silver Key", "You got a Silver Key"}, {"pick_a_silver_key"}},
        LootCase{"EmptyBody", 0, {}, {}, {}, {"You found no items with this dead body"}, {}},
        LootCase{"EmptyBodySeenByAnother", 1, {}, {}, {}, {"Player Ann found no items with a dead body"}, {}},
        LootCase{"SeenByAnother", 1, {88, 5}, {5}, {5, 88}, {"Player Ann got a Hammer", "Player Ann got a Rusty Key"},
                 {}},
        LootCase{"TenthByLooting", 0, {9, 10}, {1, 2, 3, 4, 5, 6, 7, 8}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
                 {"You got a Metal Key", "You got a Kitchen Key"}, {"hold_more_than_10_items"}}),
    [](const ::testing::TestParamInfo<LootCase>& info) { return std::string(info.param.name); });

// A late joiner's copy gets every living survivor's items, quietly, in order.
TEST_F(ItemRulesTest, CharactersItemsFillTheExistingSurvivorsOnly)
{
    // Row 1 here, so survivor 0 is another player's.
    joinAs(1);
    boost::shared_ptr<tolvek::Human> first = survivor(SURVIVOR_0);
    auto message = boost::make_shared<tolvek::CharactersItems>();
    for (tolvek::CharacterType owner : {SURVIVOR_0, tolvek::SURVIVOR_3})
    {
        auto entry = boost::make_shared<tolvek::CharacterItems>();
        entry->owner = owner;
        // Each owner is sent ids 36 then 5.
        entry->items = {36, 5};
        message->items.push_back(entry);
    }
    // SURVIVOR_3 has no survivor on this copy and is skipped; survivor 0 gets both ids in message
    // order and no text is shown.
    receive(session_harness::udp(message, session_harness::address(HOST_PORT)));
    EXPECT_EQ((std::vector<int>{36, 5}), ids(*first->getInventory()));
    EXPECT_TRUE(texts.empty());
}

// The message rules find bodies apart from objects, even where the ids meet.
TEST_F(ItemRulesTest, BodyFactsAnswerForTheDeadMapOnly)
{
    hostAs();
    survivor(SURVIVOR_0);
    boost::shared_ptr<tolvek::Human> dead = body(SURVIVOR_1, {5});
    dead->getActor()->setPosition(algebra::Vector3d(3, 0, 4));
    // BodyFacts looks bodies up through the handler's dead list.
    const tolvek::BodyFacts facts(boost::make_shared<tolvek_network::SessionFacts>(), characters);
    const int id = dead->getActor()->getId();
    int mask = 0;
    algebra::Vector3d position;
    // An unlooted body reports mask -1; its position is read from the actor, z = 4 here.
    ASSERT_TRUE(facts.bodyMask(id, mask));
    EXPECT_EQ(-1, mask);
    ASSERT_TRUE(facts.bodyPosition(id, position));
    EXPECT_FLOAT_EQ(4, position.getZ());
    // The next id is no body, so the lookup fails.
    EXPECT_FALSE(facts.bodyMask(id + 1, mask));

    // On the host a request loots at once, and BodyFacts then sees LOOTED_MASK.
    rules->requestTakeDeadItems(SURVIVOR_0, id);
    ASSERT_TRUE(facts.bodyMask(id, mask));
    EXPECT_EQ(tolvek::ItemRules::LOOTED_MASK, mask);
}

TEST_F(ItemRulesTest, ARebuiltBodyGetsItsItemsInOrder)
{
    boost::shared_ptr<tolvek::Human> dead = body(SURVIVOR_1, {});
    // A repeated id is added once, keeping its first place: {7, 3, 7} gives {7, 3}.
    rules->addItems(*dead, {7, 3, 7});
    EXPECT_EQ((std::vector<int>{7, 3}), ids(*dead->getInventory()));
}

} // namespace
