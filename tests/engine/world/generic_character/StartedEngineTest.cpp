/*
 * Runs a character through the engine's own frame loop instead of stepping the parts by hand. The
 * character starts 3 units up, must be seen in the air during 120 frames and end on the ground,
 * and a move then queues its walk clip. Teardown removes the fall system from the engine before
 * emptying it.
 */
#include <OgreFrameListener.h>
#include <gtest/gtest.h>

#include "engine/world/animations/Animation.h"
#include "engine/world/generic_character/Character.h"
#include "engine/world/generic_character/CharacterActionsFactory.h"
#include "engine/world/generic_character/CharacterAnimationNames.h"
#include "engine/world/generic_character/CharacterData.h"
#include "engine/world/generic_character/Fall.h"
#include "engine/world/generic_character/FallSystem.h"
#include "engine/world/old_entities/Object.h"
#include "engine/world/old_entities/WorldFixture.h"

using fixtures::WorldFixture;

// The game's way: an actor entry, a fall system of its own in "Default", the
// engine's collision tester; and all of it taken back when the character goes.
TEST_F(WorldFixture, ACharacterOfAnActorEntryFallsAndLandsInTheFrameLoop)
{
    boost::shared_ptr<old_entities::Object> ground = object("crate");
    // Frozen so the crate holds still as the ground.
    ground->freeze();
    ground->moveTo(algebra::Vector3d(0, -0.5f, 0), -1);
    boost::shared_ptr<old_entities::Actor> walker = actor("mannequin");
    walker->moveTo(algebra::Vector3d(0, 3, 0), -1);

    boost::shared_ptr<generic_character::CharacterData> data(new generic_character::CharacterData(walker));
    data->moveSpeed = 1;
    boost::shared_ptr<generic_character::CharacterAnimationNames> names(
        new generic_character::CharacterAnimationNames());
    names->idle = "idle";
    names->move = "walk";
    boost::shared_ptr<generic_character::FallSystem> fallSystem(new generic_character::FallSystem());
    // Registered in the DEFAULT group, so each frameStarted updates the fall system.
    engine->addEventHandler(fallSystem, core::Core::DEFAULT);
    boost::shared_ptr<generic_character::CharacterActions> actions =
        generic_character::CharacterActionsFactory(fallSystem, engine->getCollisionTester()).create(data, names);
    generic_character::Character character(data, actions);

    Ogre::FrameEvent frame;
    // Both times are set, so each frameStarted advances one 60 Hz frame.
    frame.timeSinceLastFrame = frame.timeSinceLastEvent = 1.0f / 60;
    bool fell = false;
    for (int i = 0; i < 120; ++i)
    {
        engine->frameStarted(frame);
        // Latches: the character must be in the air in some frame, not at the end.
        fell = fell || data->inAir;
    }
    EXPECT_TRUE(fell);
    EXPECT_FALSE(data->inAir); // no land clip: on the ground at the landing
    EXPECT_NEAR(1, walker->getPosition().getY(), 0.05f);

    character.move(0, 1);
    EXPECT_TRUE(walker->getAnimation("walk")->isQueued());

    // Unregistered from the engine first, so no frame updates it while its fall action is taken
    // out.
    engine->removeEventHandler(fallSystem);
    fallSystem->remove(actions->fall);
    EXPECT_TRUE(fallSystem->getObjects().empty());
}
