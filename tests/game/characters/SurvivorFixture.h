/*
 * Builds human survivors on a running engine, with real movement, sprint, death and flashlight
 * objects wired around fakes that count their calls. SetUp starts the core on the game data. Each
 * makeSurvivor call creates a "survivor" actor, its data and action set, a Sprint and a Die voiced
 * by fake sounds, and a flashlight whose form depends on whether the survivor is local, then keeps
 * the result in survivors. frames drives the engine's frame loop so those objects update. TearDown
 * removes the bodies still standing before destroying all entities and shutting down.
 */
#pragma once

// The engine root started on the generated game data, and survivors built on
// the "survivor" actor as the loader builds them, with the item and grabbing
// actions and the sounds faked.

#include <string>
#include <deque>
#include <vector>

#include <boost/make_shared.hpp>
#include <boost/shared_ptr.hpp>
#include <OgreBillboardSet.h>
#include <OgreSceneManager.h>
#include <gtest/gtest.h>

#include "engine/media/graphics/GraphicsSystem.h"
#include "engine/world/core/Core.h"
#include "engine/world/generic_character/CharacterActionsFactory.h"
#include "engine/world/generic_character/CharacterData.h"
#include "engine/world/generic_character/FallSystem.h"
#include "engine/world/old_entities/Actor.h"
#include "engine/world/old_entities/EntitySystem.h"
#include "game/rules/Item.h"
#include "game/characters/CharacterNames.h"
#include "game/characters/survivors/Die.h"
#include "game/characters/survivors/Flashlight.h"
#include "game/characters/survivors/Human.h"
#include "game/characters/survivors/HumanActions.h"
#include "game/characters/survivors/ItemActions.h"
#include "game/characters/survivors/Sprint.h"
#include "harness/FakeSound.h"
#include "harness/GameDataEngine.h"
#include "harness/RenderHarness.h"

namespace survivor_test
{

// One fake serves both pick roles; run only counts, and getTarget returns whatever the test put in
// target, null by default.
class FakePick : public tolvek::PickItem, public tolvek::PickDead
{
public:
    void run() override { ++runs; }
    boost::shared_ptr<old_entities::Entity> getTarget() const override { return target; }
    boost::shared_ptr<old_entities::Entity> target;
    int runs = 0;
};

// Records the grab cycle: grab holds only if the test set grabbable, hold never changes holding,
// and release clears it.
class FakeManipulate : public tolvek::Manipulate
{
public:
    void run() override { ++runs; }
    void grab() override
    {
        ++grabs;
        // A grab while grabbable is false leaves holding false, yet still counts in grabs.
        holding = grabbable;
    }
    void hold(float, int) override { ++holds; }
    bool isHolding() const override { return holding; }
    void release() override
    {
        holding = false;
        ++releases;
    }
    bool holding = false;
    bool grabbable = false;
    int holds = 0;
    int runs = 0;
    int grabs = 0;
    int releases = 0;
};

// hasItem is false for every id whatever items holds, and clear only counts, leaving items as it
// was.
class FakeInventory : public tolvek::Inventory
{
public:
    bool hasItem(int) const override { return false; }
    void clear() override { ++clears; }
    std::vector<boost::shared_ptr<tolvek::Item>> getItems() const override { return items; }
    int clears = 0;
    std::vector<boost::shared_ptr<tolvek::Item>> items;
};

// One built survivor and its fakes.
struct Survivor
{
    boost::shared_ptr<tolvek::Human> human;
    boost::shared_ptr<generic_character::CharacterData> data;
    // The sounds and fakes are created with each Survivor and handed to its actions in
    // makeSurvivor, so a test reads their counters through this record.
    boost::shared_ptr<harness::FakeSound> gasp = boost::make_shared<harness::FakeSound>();
    boost::shared_ptr<harness::FakeSound> scream = boost::make_shared<harness::FakeSound>();
    boost::shared_ptr<harness::FakeSound> click = boost::make_shared<harness::FakeSound>();
    boost::shared_ptr<FakePick> pickItem = boost::make_shared<FakePick>();
    boost::shared_ptr<FakePick> pickBattery = boost::make_shared<FakePick>();
    boost::shared_ptr<FakePick> pickDead = boost::make_shared<FakePick>();
    boost::shared_ptr<FakeManipulate> manipulate = boost::make_shared<FakeManipulate>();
    boost::shared_ptr<FakeInventory> inventory = boost::make_shared<FakeInventory>();
    boost::shared_ptr<tolvek::Sprint> sprint;
};

class SurvivorFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        harness::startWithGameData(*engine, setup);
    }

    // A body is removed only while its actor is alive, since a test may already have destroyed it;
    // the records are dropped before the entity system destroys everything else.
    void TearDown() override
    {
        for (Survivor& survivor : survivors)
            if (!survivor.data->actor->isDestroyed())
                survivor.human->removeBody();
        survivors.clear();
        entities->destroyAllObjects();
        engine->shutdown();
    }

    // A survivor as the loader makes it: with a flare unless it is the local player's.
    // Without an inventory of the caller's, it carries the counting fake.
    Survivor& makeSurvivor(tolvek::CharacterType type = tolvek::SURVIVOR_1, bool local = false,
                           boost::shared_ptr<tolvek::Inventory> inventory = nullptr)
    {
        // Built here and then copied into survivors; the caller gets a reference to the stored
        // copy.
        Survivor survivor;
        boost::shared_ptr<old_entities::Actor> actor = entities->createActor("survivor", core::Core::DEFAULT, nullptr);
        survivor.data.reset(new generic_character::CharacterData(actor));
        // Crouched moves run at 1 whether fast or not, so only the standing fast move is quicker,
        // 2.5 against 1.
        survivor.data->moveSpeed = 1;
        survivor.data->crouchedMoveSpeed = 1;
        survivor.data->fastMoveSpeed = 2.5f;
        survivor.data->crouchedFastMoveSpeed = 1;
        const boost::shared_ptr<tolvek::HumanAnimationNames> names = tolvek::fillHumanAnimationNames();
        const auto actions =
            generic_character::CharacterActionsFactory(fallSystem, engine->getCollisionTester()).create(survivor.data,
                                                                                                        names);
        // Sprint takes the table's three running clips and the gasp fake, and Die the death clip
        // and the scream fake, so tests can count their plays.
        survivor.sprint.reset(new tolvek::Sprint(survivor.data, names->running, names->runningRight,
                                                 names->runningLeft, 5.0f, survivor.gasp));
        // Every action slot is filled with a fake except sprint and die, which are real objects
        // over fake sounds.
        boost::shared_ptr<tolvek::HumanActions> humanActions(new tolvek::HumanActions);
        humanActions->pickItem = survivor.pickItem;
        humanActions->pickBattery = survivor.pickBattery;
        humanActions->pickDead = survivor.pickDead;
        humanActions->manipulate = survivor.manipulate;
        humanActions->sprint = survivor.sprint;
        humanActions->die.reset(new tolvek::Die(survivor.data, names->death, survivor.scream));

        Ogre::SceneManager* scene = engine->getSceneManager();
        // The model and light are made for both kinds of flashlight; only a survivor that is not
        // local also gets a flare.
        Ogre::Entity* model = scene->createEntity("flashlight.mesh");
        Ogre::Light* light = scene->createLight();
        Ogre::Camera* camera = engine->getGraphicsSystem()->getCamera();
        boost::shared_ptr<tolvek::Flashlight> flashlight;
        if (local)
        {
            flashlight.reset(new tolvek::Flashlight(model, light, survivor.click, camera, Ogre::ColourValue::White));
        }
        else
        {
            // A set sized for 20 billboards holding a single white 0.75 by 0.75 billboard at its
            // origin, oriented along the common -x direction.
            Ogre::BillboardSet* flare = scene->createBillboardSet(20);
            flare->setMaterialName("FlareAlpha");
            flare->setDefaultDimensions(0.75f, 0.75f);
            flare->setBillboardType(Ogre::BBT_ORIENTED_COMMON);
            flare->setCommonDirection(Ogre::Vector3(-1, 0, 0));
            flare->createBillboard(Ogre::Vector3::ZERO, Ogre::ColourValue::White);
            flashlight.reset(
                new tolvek::Flashlight(model, light, flare, survivor.click, camera, Ogre::ColourValue::White));
        }
        // The caller's inventory replaces the counting fake only when it is non-null; the fake in
        // survivor.inventory exists either way.
        survivor.human.reset(new tolvek::Human(survivor.data, type, actions, humanActions, flashlight,
                                               inventory ? inventory : survivor.inventory));
        survivors.push_back(survivor);
        return survivors.back();
    }

    // The engine's frame loop, one 60th of a second at a time.
    void frames(int count)
    {
        // Both time fields are 1/60 s, about 0.0167, so 60 calls advance the engine by one
        // simulated second.
        Ogre::FrameEvent frame;
        frame.timeSinceLastFrame = frame.timeSinceLastEvent = 1.0f / 60;
        for (int i = 0; i < count; ++i)
            engine->frameStarted(frame);
    }

    harness::SetupFolder setup;
    const boost::shared_ptr<core::Core> engine = core::Core::getInstance();
    const boost::shared_ptr<old_entities::EntitySystem> entities = old_entities::EntitySystem::getInstance();
    // One fall system for all survivors of a test, shared through every action factory.
    const boost::shared_ptr<generic_character::FallSystem> fallSystem =
        boost::make_shared<generic_character::FallSystem>();
    // A deque, so the references makeSurvivor returns stay valid when later survivors are pushed
    // on the back.
    std::deque<Survivor> survivors;
};

} // namespace survivor_test
