/*
 * Gives the Berserker and Spectrum tests a real physics world holding survivors and one monster,
 * all known to a single CharacterHandler. SetUp prepares the renderer, initialises the engine, and
 * adds the monster test resources and the game resources before the resource groups are
 * initialised. makeBerserker and makeSpectrum each build a monster from monsterData and
 * monsterActions, hand it the shared kindActions and fake sounds, and set it as the handler's
 * monster. survivorAt adds survivors and then settles the broadphase. sight() builds a
 * BerserkerSight over that same handler, so it sees every survivor placed so far.
 */
#pragma once

// Survivors and a Berserker or a Spectrum in a real physics world, with a
// character handler that knows them.

#include <cstdlib>
#include <string>

#include <boost/make_shared.hpp>
#include <BulletDynamics/Dynamics/btDynamicsWorld.h>

#include "engine/world/generic_character/CharacterActionsFactory.h"
#include "engine/world/physics/PhysicsSystem.h"
#include "game/characters/CharacterHandler.h"
#include "game/characters/CharacterNames.h"
#include "game/characters/SurvivorFixture.h"
#include "game/characters/berserker/Berserker.h"
#include "game/characters/berserker/BerserkerSight.h"
#include "game/characters/monsters/MonsterActions.h"
#include "game/characters/spectrum/Spectrum.h"
#include "harness/FakeSound.h"

namespace berserker_test
{

class BerserkerFixture : public survivor_test::SurvivorFixture
{
protected:
    // The survivors' set-up, with the monster tests' wall.
    void SetUp() override
    {
        harness::prepareRenderer();
        engine->initialise("Ombrix", setup.folder(), harness::gameDataFolder());
        const char* testData = std::getenv("OMBRIX_TEST_DATA");
        // When OMBRIX_TEST_DATA is unset the prefix is empty, so the folder becomes the bare
        // "/monsters/Resources/".
        engine->addResourceFolder(std::string(testData ? testData : "") + "/monsters/Resources/");
        engine->addResourceFolder(harness::gameDataFolder() + core::Core::RESOURCES_FOLDER);
        // Runs after both folders are added, so resources from either folder can be found.
        engine->initialiseResourceGroups();
    }

    void TearDown() override
    {
        // The fixture's own references to the handler, the shared actions and both monsters are
        // dropped before the survivor fixture's TearDown runs.
        characters.reset();
        kindActions.reset();
        berserker.reset();
        spectrum.reset();
        SurvivorFixture::TearDown();
    }

    boost::shared_ptr<generic_character::CharacterData> monsterData()
    {
        auto data = boost::make_shared<generic_character::CharacterData>(
            entities->createActor("survivor", core::Core::DEFAULT, nullptr));
        // Crouched speeds equal the upright ones, so a test's movement does not depend on whether
        // the monster crouches.
        data->moveSpeed = data->crouchedMoveSpeed = 1;
        data->fastMoveSpeed = data->crouchedFastMoveSpeed = 2;
        return data;
    }

    boost::shared_ptr<generic_character::CharacterActions>
    monsterActions(boost::shared_ptr<generic_character::CharacterData> data)
    {
        // Each call makes a new action set, built on the fixture's fall system and the engine's
        // collision tester, with the human animation names.
        return generic_character::CharacterActionsFactory(fallSystem, engine->getCollisionTester())
            .create(data, tolvek::fillHumanAnimationNames());
    }

    void makeBerserker()
    {
        auto data = monsterData();
        // The Berserker shares kindActions with any monster made later and gets the scream and cry
        // fakes. setMonster replaces any monster the handler held before.
        berserker = boost::make_shared<tolvek::Berserker>(data, monsterActions(data), kindActions, scream, cry);
        characters->setMonster(berserker);
    }

    void makeSpectrum(bool blackLakeWoods)
    {
        auto data = monsterData();
        // blackLakeWoods goes to the Spectrum unchanged; its form sound is the formSound fake.
        spectrum =
            boost::make_shared<tolvek::Spectrum>(data, monsterActions(data), kindActions, formSound, blackLakeWoods);
        characters->setMonster(spectrum);
    }

    // A living survivor where the handler sees it.
    boost::shared_ptr<tolvek::Human> survivorAt(tolvek::CharacterType type, const algebra::Vector3d& position)
    {
        const boost::shared_ptr<tolvek::Human> human = makeSurvivor(type).human;
        human->getActor()->setPosition(position);
        characters->addHuman(human);
        // Without this step, collision queries would still see the actor at its old bounds.
        settle();
        return human;
    }

    // The broadphase learns where placed actors now stand.
    void settle() const { engine->getPhysicsSystem()->getWorld()->updateAabbs(); }

    boost::shared_ptr<tolvek::BerserkerSight> sight()
    {
        // Sight reads the same handler that makeBerserker and survivorAt fill, through the
        // engine's collision tester.
        return boost::make_shared<tolvek::BerserkerSight>(characters, engine->getCollisionTester());
    }

    boost::shared_ptr<tolvek::CharacterHandler> characters = boost::make_shared<tolvek::CharacterHandler>();
    boost::shared_ptr<harness::FakeSound> scream = boost::make_shared<harness::FakeSound>();
    boost::shared_ptr<harness::FakeSound> cry = boost::make_shared<harness::FakeSound>();
    boost::shared_ptr<harness::FakeSound> formSound = boost::make_shared<harness::FakeSound>();
    // The trap, grab and attack actions the next monster made gets.
    boost::shared_ptr<tolvek::MonsterActions> kindActions = boost::make_shared<tolvek::MonsterActions>();
    boost::shared_ptr<tolvek::Berserker> berserker;
    boost::shared_ptr<tolvek::Spectrum> spectrum;
};

} // namespace berserker_test
