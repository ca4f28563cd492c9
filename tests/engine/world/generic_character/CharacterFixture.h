/*
 * Test base that puts one character controller into a physics world and the puppet's scene, so
 * tests can build a Character on top. The constructor wraps a capsule-shaped kinematic controller
 * and the puppet's entity into an actor, registers its clips and writes the speeds into shared
 * character data. makeCharacter then runs the actions factory over that data and keeps the result
 * in actions, so tests must set data or the actor's shape before calling it. frames steps the
 * world, the fall system and the actor once per frame, in that order, and the destructor takes the
 * controller out of the world before its node goes.
 */
#pragma once

// A walking character over the generated puppet on a renderer without a
// window, in a Bullet world of its own with a floor whose top is at y = 0.

#include <string>

#include <boost/make_shared.hpp>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include "engine/world/animations/AnimationFactory.h"
#include "engine/world/animations/AnimationHandler.h"
#include "engine/world/animations/PuppetFixture.h"
#include "engine/world/generic_character/Character.h"
#include "engine/world/generic_character/CharacterActionsFactory.h"
#include "engine/world/generic_character/CharacterAnimationNames.h"
#include "engine/world/generic_character/CharacterData.h"
#include "engine/world/generic_character/FallSystem.h"
#include "engine/world/old_entities/Actor.h"
#include "engine/world/old_entities/MotionState.h"
#include "engine/world/physics/BulletWorld.h"
#include "engine/world/physics/CollisionTester.h"
#include "engine/world/physics/KinematicCharacterController.h"

class CharacterFixture : public PuppetFixture
{
protected:
    static constexpr float DT = 1.0f / 60;
    // A capsule 2.0 high whose centre stands 1.0 above its feet.
    static constexpr float STANDING_HALF_HEIGHT = 1.0f;

    CharacterFixture()
        : node(ogre->sceneManager->getRootSceneNode()->createChildSceneNode()),
          shape(new btCapsuleShape(0.3f, 1.4f)),
          controller(new physics::KinematicCharacterController(world.world, shape, 0.35f, 5, 19.6f, 44)),
          actor(new old_entities::Actor(node, entity, controller->getGhostObject(), shape, controller, soundSource,
                                        boost::make_shared<old_entities::MotionState>(node, soundSource), 0)),
          data(new generic_character::CharacterData(actor)), fallSystem(new generic_character::FallSystem()),
          tester(new physics::CollisionTester(world.world))
    {
        // Half extents 50 × 0.5 × 50 centred at y = -0.5 span y from -1 to 0.
        world.addBox(btVector3(50, 0.5f, 50), btVector3(0, -0.5f, 0));
        // Registers the controller's ghost object for collision checks; a mask of -1 sets every
        // bit, so it is tested against all groups.
        world.world->addCollisionObject(controller->getGhostObject().get(), 32, -1);
        // Added as an action, the controller is stepped by the world on each physics step; the
        // destructor undoes this and the previous line.
        world.world->addAction(controller.get());
        // A centre at 1.0 puts the capsule's feet on the floor's top, so frames start from a
        // resting character.
        actor->moveTo(algebra::Vector3d(0, STANDING_HALF_HEIGHT, 0), -1);

        // Looping clips that a newly queued clip may cut short.
        for (const char* clip : {"idle", "walk", "walk45Right", "walk45Left", "walkStrafeRight", "walkStrafeLeft",
                                 "crouch"})
            addAnimation(clip, true, true);
        // Played once, but may still be cut short.
        for (const char* clip : {"jump", "fall", "land", "standUp"})
            addAnimation(clip, false, true);
        // Plays to its end even when the next clip is queued at once.
        addAnimation("crouchDown", false, false);

        // The factory reads these when makeCharacter runs, so a test that wants other speeds sets
        // them before that call.
        data->moveSpeed = 1;
        data->crouchedMoveSpeed = 0.5f;
        data->fastMoveSpeed = 2.5f;
        data->crouchedFastMoveSpeed = 1;
    }

    // Undoes the constructor's world registrations; the world member itself is destroyed only
    // after this body, since it is declared first.
    ~CharacterFixture() override
    {
        world.world->removeAction(controller.get());
        world.world->removeCollisionObject(controller->getGhostObject().get());
        ogre->sceneManager->destroySceneNode(node);
    }

    // Fills every slot the factory looks up, writing the same five clip names into each of the
    // four move blocks.
    static boost::shared_ptr<generic_character::CharacterAnimationNames> fullNames()
    {
        boost::shared_ptr<generic_character::CharacterAnimationNames> names(
            new generic_character::CharacterAnimationNames());
        names->idle = "idle";
        names->crouchedIdle = "crouch";
        for (int move = 0; move < 4; ++move)
        {
            // Five slots per move kind starting at 2: the blocks are 2–6, 7–11, 12–16 and 17–21,
            // each holding forward, two diagonals and two strafes in that order.
            const int first = 2 + 5 * move;
            names->at(first) = "walk";
            names->at(first + 1) = "walk45Right";
            names->at(first + 2) = "walk45Left";
            names->at(first + 3) = "walkStrafeRight";
            names->at(first + 4) = "walkStrafeLeft";
        }
        names->jump = "jump";
        names->fall = "fall";
        names->land = "land";
        names->crouch = "crouchDown";
        names->stand = "standUp";
        return names;
    }

    // The default argument builds a fresh table on each call; each call replaces actions, so only
    // the last character's actions are reachable through the fixture.
    boost::shared_ptr<generic_character::Character> makeCharacter(
        boost::shared_ptr<generic_character::CharacterAnimationNames> names = fullNames())
    {
        actions = generic_character::CharacterActionsFactory(fallSystem, tester).create(data, names);
        return boost::make_shared<generic_character::Character>(data, actions);
    }

    // Frames as the engine runs them: physics, then the 60 Hz handlers.
    void frames(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            world.frames(1);
            fallSystem->update(DT);
            actor->update(DT);
        }
    }

    boost::shared_ptr<animations::Animation> animation(const std::string& name) const
    {
        return actor->getAnimation(name);
    }

    // Empty pointer when the handler has nothing playing, which lets tests write
    // EXPECT_FALSE(playing()).
    boost::shared_ptr<animations::Animation> playing() const
    {
        return actor->getAnimationHandler()->getCurrent();
    }

    // Members are initialised in this declaration order, not the order of the constructor's list:
    // controller needs world and shape, actor needs node, shape and controller, and data needs
    // actor.
    BulletWorld world;
    Ogre::SceneNode* node;
    boost::shared_ptr<btConvexShape> shape;
    boost::shared_ptr<physics::KinematicCharacterController> controller;
    boost::shared_ptr<old_entities::Actor> actor;
    boost::shared_ptr<generic_character::CharacterData> data;
    boost::shared_ptr<generic_character::FallSystem> fallSystem;
    boost::shared_ptr<physics::CollisionTester> tester;
    // Empty until makeCharacter runs.
    boost::shared_ptr<generic_character::CharacterActions> actions;

private:
    // Name and clip name are the same, so a table entry, animation() and the entity's clip all use
    // one string.
    void addAnimation(const std::string& name, bool repeat, bool interrupt)
    {
        boost::shared_ptr<animations::AnimationData> entry(new animations::AnimationData());
        entry->name = name;
        entry->clipName = name;
        entry->repeat = repeat;
        entry->interrupt = interrupt;
        actor->addAnimation(animations::AnimationFactory().create(entry, entity, soundSource));
    }
};
