/*
 * Boots the engine singleton for monster tests and builds monsters on it. SetUp readies the
 * renderer and initialises the core on a scratch setup folder. It then registers the tests'
 * monster resources and the game data's resources, creates the "Ingame" event and input systems,
 * and makes a fall system. makeMonster loads a character actor, gives it fixed speeds and a fixed
 * clip table, and wraps it in a TestMonster, whose action getters log every request before
 * deferring to Monster. TearDown releases input, then events, then destroys all entities and shuts
 * the core down.
 */
#pragma once

// The engine root started on the generated game data and the monster tests'
// own ".character" and ".actor" files, with the "Ingame" systems the
// controllers join, and a monster kind of the tests' own.

#include <cstdlib>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>
#include <boost/shared_ptr.hpp>
#include <BulletDynamics/Dynamics/btDynamicsWorld.h>
#include <gtest/gtest.h>

#include "engine/core/events/EventSystem.h"
#include "engine/media/input/InputSystem.h"
#include "engine/world/core/Core.h"
#include "engine/world/generic_character/CharacterActionsFactory.h"
#include "engine/world/generic_character/CharacterAnimationNames.h"
#include "engine/world/generic_character/CharacterData.h"
#include "engine/world/generic_character/FallSystem.h"
#include "engine/world/generic_character/Idle.h"
#include "engine/world/old_entities/Actor.h"
#include "engine/world/old_entities/EntitySystem.h"
#include "engine/world/physics/PhysicsSystem.h"
#include "game/characters/CharacterLoader.h"
#include "game/characters/monsters/Monster.h"
#include "game/characters/monsters/MonsterActions.h"
#include "harness/RenderHarness.h"

namespace fixtures
{

// Notes which of its actions the monster asked for.
class TestMonster : public tolvek::Monster
{
public:
    // kind is kept apart from the Monster base and only reported through getKind, so a test
    // chooses the kind independently of the character type whose actor it loaded.
    TestMonster(boost::shared_ptr<generic_character::CharacterData> data,
                boost::shared_ptr<generic_character::CharacterActions> actions,
                boost::shared_ptr<tolvek::MonsterActions> monsterActions, int kind)
        : Monster(data, actions, monsterActions), kind(kind)
    {
    }

    int getKind() const override { return kind; }
    // Each getter below appends its label to calls and then delegates, so a test reads which
    // actions were requested and in what order, while the action returned is whatever Monster
    // itself gives.
    boost::shared_ptr<generic_character::Idle> getIdleAction() override
    {
        calls.push_back("idle");
        return Monster::getIdleAction();
    }
    boost::shared_ptr<generic_character::Move> getMoveAction() override
    {
        calls.push_back("move");
        return Monster::getMoveAction();
    }
    boost::shared_ptr<generic_character::Move> getFastMoveAction() override
    {
        calls.push_back("moveFast");
        return Monster::getFastMoveAction();
    }
    boost::shared_ptr<generic_character::Crouch> getCrouchAction() override
    {
        calls.push_back("crouch");
        return Monster::getCrouchAction();
    }
    boost::shared_ptr<generic_character::Stand> getStandAction() override
    {
        calls.push_back("stand");
        return Monster::getStandAction();
    }

    // Grows by one label per getter call and is never cleared by the fixture, so it accumulates
    // over a whole test; a repeated label means a repeated request.
    std::vector<std::string> calls;

private:
    int kind;
};

// Counts each run and then runs the plain Idle; makeMonster installs one as the monster's extra
// idle and keeps it in frenzyIdle.
class CountingIdle : public generic_character::Idle
{
public:
    using Idle::Idle;
    void run() override
    {
        ++runs;
        Idle::run();
    }
    int runs = 0;
};

class MonsterFixture : public ::testing::Test
{
protected:
    // One name for both the event system and the input system, so they are created under the same
    // label.
    static constexpr const char INGAME[] = "Ingame";

    // The renderer is prepared before the core initialises, and both resource folders are added
    // before initialiseResourceGroups so they are in place when the groups are set up.
    void SetUp() override
    {
        harness::prepareRenderer();
        engine->initialise("Ombrix", setup.folder(), harness::gameDataFolder());
        engine->addResourceFolder(testData() + "/monsters/Resources/");
        engine->addResourceFolder(harness::gameDataFolder() + core::Core::RESOURCES_FOLDER);
        engine->initialiseResourceGroups();
        ingameEvents = engine->createEventSystem(INGAME);
        ingameInput = engine->createInputSystem(INGAME);
        // A fresh fall system per test; makeMonster hands it to every action factory, so all
        // monsters of one test share it.
        fallSystem = boost::make_shared<generic_character::FallSystem>();
    }

    void TearDown() override
    {
        // The input devices go while the window they read still exists.
        ingameInput.reset();
        // Events go after input and before the entities are destroyed and the core shuts down.
        ingameEvents.reset();
        // Destroys every object the entity singleton holds, including the actors makeMonster
        // loaded.
        entities->destroyAllObjects();
        engine->shutdown();
    }

    static std::string testData()
    {
        // getenv gives null when the variable is unset; that case returns an empty string instead
        // of building a std::string from a null pointer.
        const char* folder = std::getenv("OMBRIX_TEST_DATA");
        return folder ? folder : "";
    }

    // The moves play "walking", the fast moves "run".
    static boost::shared_ptr<generic_character::CharacterAnimationNames> names()
    {
        // The loops fill ten slots each, 2 to 11 and 12 to 21; idle and crouched idle share the
        // one "idle" clip.
        auto names = boost::make_shared<generic_character::CharacterAnimationNames>();
        names->idle = "idle";
        names->crouchedIdle = "idle";
        for (int slot = 2; slot < 12; ++slot)
            names->at(slot) = "walking";
        for (int slot = 12; slot < 22; ++slot)
            names->at(slot) = "run";
        return names;
    }

    // Moves run at 1 and fast moves at 3, standing and crouched alike, so a fast move covers three
    // times the ground of a walk in the same time.
    boost::shared_ptr<TestMonster> makeMonster(int kind, int type = tolvek::Monster::FIRST_MONSTER_TYPE)
    {
        // The actor comes from the character type, not from kind, so the two may differ.
        const boost::shared_ptr<old_entities::Actor> actor = tolvek::loadCharacterEntity(type);
        auto data = boost::make_shared<generic_character::CharacterData>(actor);
        data->moveSpeed = data->crouchedMoveSpeed = 1;
        data->fastMoveSpeed = data->crouchedFastMoveSpeed = 3;
        // The factory gets the shared fall system and the engine's collision tester and builds the
        // standard actions from the data and the clip table.
        auto actions = generic_character::CharacterActionsFactory(fallSystem, engine->getCollisionTester())
                           .create(data, names());
        auto monsterActions = boost::make_shared<tolvek::MonsterActions>();
        // Replaced on every call, so frenzyIdle always shows the latest monster's extra idle;
        // earlier monsters keep theirs through their own MonsterActions.
        frenzyIdle = boost::make_shared<CountingIdle>(data, "berserkerIdle");
        monsterActions->extraIdle = frenzyIdle;
        return boost::make_shared<TestMonster>(data, actions, monsterActions, kind);
    }

    // The broadphase learns where placed actors now stand.
    void settle() const { engine->getPhysicsSystem()->getWorld()->updateAabbs(); }

    harness::SetupFolder setup;
    // Both singletons are fetched when the fixture is constructed, before SetUp initialises the
    // core.
    const boost::shared_ptr<core::Core> engine = core::Core::getInstance();
    const boost::shared_ptr<old_entities::EntitySystem> entities = old_entities::EntitySystem::getInstance();
    boost::shared_ptr<events::EventSystem> ingameEvents;
    boost::shared_ptr<input::InputSystem> ingameInput;
    boost::shared_ptr<generic_character::FallSystem> fallSystem;
    // Null until the first makeMonster call, then the CountingIdle of the most recent one.
    boost::shared_ptr<CountingIdle> frenzyIdle;
};

} // namespace fixtures
