/*
 * Runs objects and actors in a live world from WorldFixture: numbering, mask queries, freezing,
 * body settings, convex forms, timed moves, signals, destruction, shape changes, long frames,
 * animations, materials and factory cleanup. Entities come from the fixture's object and actor
 * helpers, and time advances through the entity system's handle. Where the physics world must
 * step, a test calls the physics system's update before handle. idsOf turns query results into id
 * lists, and halfHeight measures a shape.
 */
#include <vector>

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>
#include <gmock/gmock.h>
#include <OgreEntity.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreSubEntity.h>

#include "engine/media/audio/SoundSource.h"
#include "engine/world/animations/Animation.h"
#include "engine/world/old_entities/MotionState.h"
#include "engine/world/old_entities/ObjectFactory.h"
#include "engine/world/old_entities/WorldFixture.h"
#include "engine/world/physics/KinematicCharacterController.h"
#include "engine/world/physics/PhysicsSystem.h"
#include "harness/ErrorText.h"

using harness::errorOf;

namespace
{

using fixtures::WorldFixture;
using old_entities::Object;

// Keeps the list order, so each comparison also checks that queries return objects in id order.
std::vector<int> idsOf(const utils::PointerList<Object>& objects)
{
    std::vector<int> ids;
    for (const boost::shared_ptr<Object>& object : objects)
        ids.push_back(object->getId());
    return ids;
}

float halfHeight(const btCollisionShape& shape)
{
    // setIdentity is needed because a default btTransform is left uninitialised.
    btTransform identity;
    identity.setIdentity();
    btVector3 min;
    btVector3 max;
    shape.getAabb(identity, min, max);
    // Half the height of the shape's box in its own frame; the shape-change test uses it to find
    // how far the centre drops.
    return (max.y() - min.y()) / 2;
}

} // namespace

// Ids restart at zero after destroyAllObjects, but Ogre entity names keep counting, so clones
// never reuse a name.
TEST_F(WorldFixture, ObjectsAreNumberedFromZeroAgainAfterDestroyAllAndClonesNeverShareANames)
{
    boost::shared_ptr<Object> first = object("crate");
    // The .object suffix names the same entry, so both objects share one data object but get their
    // own ids.
    boost::shared_ptr<Object> second = object("crate.object");
    EXPECT_EQ(0, first->getId());
    EXPECT_EQ(1, second->getId());
    // Ogre names count separately from ids and never restart, so the crate made after destroyAll
    // is crate_3, not crate_1.
    EXPECT_EQ("crate_1", first->getOgreEntity()->getName());
    EXPECT_EQ("crate_2", second->getOgreEntity()->getName());
    EXPECT_EQ(entities->getObjectData("crate"), entities->getObjectData("crate.object"));
    EXPECT_EQ(0, actor("mannequin")->getId()); // actors count apart

    entities->destroyAllObjects();
    EXPECT_TRUE(first->isDestroyed());
    EXPECT_FALSE(entities->getObject(1));
    boost::shared_ptr<Object> third = object("crate");
    EXPECT_EQ(0, third->getId());
    EXPECT_EQ("crate_3", third->getOgreEntity()->getName());
    EXPECT_EQ(third, old_entities::findObjectById(0));
}

TEST_F(WorldFixture, MaskQueriesSeeTheMasksOfNowInIdOrder)
{
    boost::shared_ptr<Object> crate = object("crate");   // 7, mass 5
    boost::shared_ptr<Object> door = object("door");     // 1001, mass 5, locked
    boost::shared_ptr<Object> lamp = object("lamp");     // 3, no body
    boost::shared_ptr<Object> puppet = object("puppet"); // 500, kinematic, mass 2
    // Mask 7 matches only the crate. Ranges include both ends, so 1000 to 1001 finds the door, and
    // 3 to 1001 finds all four in id order.
    EXPECT_EQ(std::vector<int>({0}), idsOf(*entities->getObjectsWithMask(7)));
    EXPECT_EQ(std::vector<int>({1}), idsOf(*entities->getObjectsWithMaskInRange(1000, 1001)));
    EXPECT_EQ(std::vector<int>({0, 1, 2, 3}), idsOf(*entities->getObjectsWithMaskInRange(3, 1001)));
    EXPECT_TRUE(entities->getObjectsWithMask(42)->empty());
    // A locked object keeps its mass for the game; a body-less one has none.
    EXPECT_EQ(std::vector<int>({0, 1, 3}), idsOf(*entities->getAllObjects()));

    // Queries read the current mask, so the crate now falls in 1000 to 1499 with the door and no
    // longer matches 7.
    crate->setMask(1000);
    EXPECT_EQ(std::vector<int>({0, 1}), idsOf(*old_entities::findObjectsWithMaskInRange(1000, 1499)));
    EXPECT_TRUE(old_entities::findObjectsWithMask(7)->empty());
    lamp->destroy();
    // A destroyed object drops out of the queries.
    EXPECT_TRUE(entities->getObjectsWithMask(3)->empty());
}

TEST_F(WorldFixture, LockedObjectsStartFrozenAndOnlyMassiveOnesThaw)
{
    boost::shared_ptr<Object> door = object("door");
    // A locked object starts static but keeps its mass, and unfreeze(false) brings it back: 1 /
    // invMass gives 5.
    EXPECT_TRUE(door->isStatic());
    EXPECT_FALSE(door->isMassless());
    door->unfreeze(false);
    EXPECT_FALSE(door->isStatic());
    EXPECT_FLOAT_EQ(5, 1 / door->getRigidBody()->getInvMass());
    door->freeze();
    EXPECT_TRUE(door->isStatic());

    boost::shared_ptr<Object> lamp = object("lamp");
    // The lamp has no body, so unfreezing leaves it static and massless, and it has no sounds.
    lamp->freeze();
    lamp->unfreeze(true);
    EXPECT_TRUE(lamp->isStatic());
    EXPECT_TRUE(lamp->isMassless());
    EXPECT_FALSE(lamp->getCollisionSound());
    EXPECT_FALSE(lamp->getUnlockSound());
}

TEST_F(WorldFixture, BodiesGetContinuousCollisionFromTheirSizeUnlessKinematic)
{
    boost::shared_ptr<Object> crate = object("crate");
    // The crate gets a motion threshold and swept radius of 1 and friction 1, and it asks for
    // custom material callbacks.
    EXPECT_FLOAT_EQ(1.0f, crate->getRigidBody()->getCcdMotionThreshold());
    EXPECT_FLOAT_EQ(1.0f, crate->getRigidBody()->getCcdSweptSphereRadius());
    EXPECT_FLOAT_EQ(1.0f, crate->getRigidBody()->getFriction());
    EXPECT_TRUE(crate->getRigidBody()->getCollisionFlags() & btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);

    boost::shared_ptr<Object> puppet = object("puppet");
    // A kinematic body gets no continuous collision (threshold 0) and friction 0.5. It never
    // sleeps, and its user pointer leads back to its object.
    const btRigidBody& body = *puppet->getRigidBody();
    EXPECT_EQ(0, body.getCcdMotionThreshold());
    EXPECT_FLOAT_EQ(0.5f, body.getFriction());
    EXPECT_TRUE(body.getCollisionFlags() & btCollisionObject::CF_KINEMATIC_OBJECT);
    EXPECT_EQ(DISABLE_DEACTIVATION, body.getActivationState());
    EXPECT_EQ(puppet.get(), body.getUserPointer());
}

TEST_F(WorldFixture, ConvexFormsOfCompoundConvexAndBodilessObjects)
{
    boost::shared_ptr<Object> puppet = object("puppet");
    boost::shared_ptr<btConvexShape> hull = puppet->getConvexShape();
    ASSERT_TRUE(hull);
    // The puppet's shape becomes a hull of 16 points, built once and then cached, since a second
    // call returns the same pointer.
    EXPECT_EQ(16, boost::static_pointer_cast<btConvexHullShape>(hull)->getNumPoints());
    EXPECT_EQ(hull, puppet->getConvexShape());

    boost::shared_ptr<Object> crate = object("crate");
    // A shape that is already convex is returned as it is, and the body-less lamp has no convex
    // shape.
    EXPECT_EQ(crate->getCollisionShape(), crate->getConvexShape());
    EXPECT_FALSE(object("lamp")->getConvexShape());
}

TEST_F(WorldFixture, MovesOverTimeReachTheTargetExactlyAndReportTheId)
{
    boost::shared_ptr<Object> crate = object("crate");
    std::vector<algebra::Vector3d> reports;
    crate->getMotionState()->connectTransformChanged(
        [&](int id, const algebra::Vector3d& position, const algebra::Quaternion&) {
            EXPECT_EQ(crate->getId(), id);
            reports.push_back(position);
        });
    // A half-second move: each quarter second covers half the way, so x is 0.5 and then exactly 1.
    crate->moveTo(algebra::Vector3d(1, 0, 0), 0.5f);
    EXPECT_TRUE(reports.empty()); // nothing moves before the next update
    entities->handle(0.25f);
    EXPECT_NEAR(0.5f, crate->getPosition().getX(), 1e-5f);
    entities->handle(0.25f);
    EXPECT_EQ(algebra::Vector3d(1, 0, 0), crate->getPosition());
    // The sound source and the rigid body follow the object to its target.
    EXPECT_EQ(algebra::Vector3d(1, 0, 0), crate->getSoundSource()->getPosition());
    const btVector3 origin = crate->getRigidBody()->getWorldTransform().getOrigin();
    EXPECT_FLOAT_EQ(1, origin.x());

    // At once, and a move in progress is dropped.
    crate->moveTo(algebra::Vector3d(5, 0, 0), 1);
    // -1 means at once and replaces the unfinished timed move, so after a full second the crate is
    // at 0, 2, 0 and is not heading for 5, 0, 0.
    crate->moveTo(algebra::Vector3d(0, 2, 0), -1);
    entities->handle(1);
    EXPECT_EQ(algebra::Vector3d(0, 2, 0), crate->getPosition());

    // Turning moves neither the node nor the sound.
    crate->setOrientation(algebra::Quaternion(0, 0, 1, 0));
    EXPECT_EQ(algebra::Vector3d(0, 2, 0), crate->getSoundSource()->getPosition());
    // Only the facing changes; the position and the sound stay where they were.
    EXPECT_NEAR(-1, crate->getDirection().getZ(), 1e-5f);
}

TEST_F(WorldFixture, KinematicObjectsReportOnEveryUpdateAndUnnumberedOnesNever)
{
    boost::shared_ptr<Object> puppet = object("puppet");
    int reports = 0;
    puppet->getMotionState()->connectTransformChanged(
        [&](int, const algebra::Vector3d&, const algebra::Quaternion&) { ++reports; });
    // A kinematic body reports on every update even when still: two updates give two reports.
    entities->handle(1.0f / 60);
    entities->handle(1.0f / 60);
    EXPECT_EQ(2, reports);
    // With id -1, neither updates nor direct moves report, so the count stays at 2.
    puppet->setId(-1);
    entities->handle(1.0f / 60);
    puppet->setPosition(algebra::Vector3d(1, 1, 1));
    EXPECT_EQ(2, reports);
}

TEST_F(WorldFixture, PhysicsLeavesAndReturnsOnceEachTime)
{
    boost::shared_ptr<Object> crate = object("crate");
    boost::shared_ptr<Object> lamp = object("lamp");
    int left = 0;
    int returned = 0;
    // Declared after the counters, so the connections close before the counters they write to are
    // gone.
    std::vector<boost::signals2::scoped_connection> connections;
    for (const boost::shared_ptr<Object>& each : {crate, lamp})
    {
        connections.emplace_back(each->connectPhysicsDisabled([&](old_entities::Entity*) { ++left; }));
        connections.emplace_back(each->connectPhysicsEnabled([&](old_entities::Entity*) { ++returned; }));
        // Each call is made twice: a repeat sends no second signal, and across both objects only
        // one leave and one return arrive.
        each->disablePhysics();
        each->disablePhysics();
        each->enablePhysics();
        each->enablePhysics();
    }
    EXPECT_EQ(1, left);
    EXPECT_EQ(1, returned);
    EXPECT_TRUE(lamp->isPhysicsEnabled());
}

TEST_F(WorldFixture, ADestroyedEntityIgnoresEveryCall)
{
    boost::shared_ptr<Object> crate = object("crate");
    const int id = crate->getId();
    int destroyedSignals = 0;
    int updates = 0;
    crate->connectDestroyed([&](old_entities::Entity*) { ++destroyedSignals; });
    crate->connectUpdated([&] { ++updates; });
    crate->destroy();
    // The second destroy does nothing more: one signal, the id is freed, and the Ogre entity named
    // crate_1 is removed.
    crate->destroy();
    EXPECT_EQ(1, destroyedSignals);
    EXPECT_FALSE(entities->getObject(id));
    EXPECT_FALSE(engine->getSceneManager()->hasEntity("crate_1"));

    // Each of these calls is ignored: no update signal, no bone, and the position reads zero.
    crate->update(0.1f);
    crate->setPosition(algebra::Vector3d(1, 2, 3));
    crate->moveTo(algebra::Vector3d(3, 2, 1), -1);
    crate->setOrientation(algebra::Quaternion(0, 1, 0, 0));
    crate->hide();
    crate->show();
    crate->setMaterial("cube_mat");
    crate->restoreMaterials();
    EXPECT_FALSE(crate->getBone("root"));
    EXPECT_EQ(0, updates);
    EXPECT_EQ(algebra::Vector3d::ZERO, crate->getPosition());
}

TEST_F(WorldFixture, AnUpdateThatDestroysAnotherEntityIsSafe)
{
    boost::shared_ptr<Object> first = object("crate");
    boost::shared_ptr<Object> second = object("crate");
    boost::shared_ptr<Object> third = object("crate");
    int thirdUpdates = 0;
    // The first object's update destroys the second mid-loop. The second must be skipped, the
    // third still updated once, and mask queries then hold only ids 0 and 2.
    first->connectUpdated([&] { second->destroy(); });
    second->connectUpdated([&] { ADD_FAILURE() << "a destroyed object was updated"; });
    third->connectUpdated([&] { ++thirdUpdates; });
    entities->handle(0.1f);
    EXPECT_TRUE(second->isDestroyed());
    EXPECT_EQ(1, thirdUpdates);
    EXPECT_EQ(std::vector<int>({0, 2}), idsOf(*entities->getObjectsWithMask(7)));
}

TEST_F(WorldFixture, ARenumberedActorLeavesTheRegistryUnderItsOwnEntry)
{
    boost::shared_ptr<old_entities::Actor> first = actor("mannequin");
    boost::shared_ptr<old_entities::Actor> second = actor("mannequin");
    // The game numbers its characters itself: the ids now cross.
    first->setId(1);
    second->setId(0);
    int secondUpdates = 0;
    second->connectUpdated([&] { ++secondUpdates; });
    // First now has id 1, so destroying it must remove its own registry entry; removing the one
    // under its old id 0 would stop second's updates.
    first->destroy();
    entities->handle(0.1f);
    EXPECT_EQ(1, secondUpdates);
}

TEST_F(WorldFixture, AShapeChangeKeepsTheActorsFeetWhereTheyWere)
{
    boost::shared_ptr<old_entities::Actor> puppet = actor("mannequin");
    puppet->moveTo(algebra::Vector3d(0, 5, 0), -1);
    const boost::shared_ptr<btConvexShape> standing = puppet->getCurrentShape();
    boost::shared_ptr<btConvexShape> crouched(new btBoxShape(btVector3(0.3f, 0.45f, 0.3f)));
    // The centre drops by the difference of the half heights, so the bottom of the actor stays at
    // the same height.
    const float drop = halfHeight(*standing) - halfHeight(*crouched);
    puppet->setShape(crouched);
    EXPECT_NEAR(5 - drop, puppet->getPosition().getY(), 1e-5f);
    EXPECT_EQ(crouched, puppet->getCurrentShape());
    // Convex and collision shapes stay the standing shape, and resetShape brings the centre back
    // to 5.
    EXPECT_EQ(standing, puppet->getConvexShape());
    EXPECT_EQ(standing, puppet->getCollisionShape());
    puppet->resetShape();
    EXPECT_NEAR(5, puppet->getPosition().getY(), 1e-5f);
}

TEST_F(WorldFixture, AnActorOutOfTheWorldStillFallsUnderItsController)
{
    boost::shared_ptr<old_entities::Actor> puppet = actor("mannequin");
    puppet->moveTo(algebra::Vector3d(0, 10, 0), -1);
    // With collisions off, 30 updates of 1/60 s (half a second) still bring it below 10, and
    // physics reports itself disabled.
    puppet->disableCollisions();
    for (int i = 0; i < 30; ++i)
        entities->handle(1.0f / 60);
    EXPECT_LT(puppet->getPosition().getY(), 10);
    EXPECT_FALSE(puppet->isPhysicsEnabled());
}

// A frame that takes seconds (a machine that hung) walks an actor out of the
// world, as the Blind is, no further than the world walks one in it.
TEST_F(WorldFixture, ALongFrameWalksAnActorOutOfTheWorldNoFurtherThanOneInIt)
{
    boost::shared_ptr<old_entities::Actor> inWorld = actor("mannequin");
    boost::shared_ptr<old_entities::Actor> outOfWorld = actor("mannequin");
    // One actor stays in the world and the other, ten metres away, is taken out, so both walk
    // under the same velocity.
    inWorld->moveTo(algebra::Vector3d(0, 0, 0), -1);
    outOfWorld->moveTo(algebra::Vector3d(0, 0, 10), -1);
    outOfWorld->disableCollisions();
    for (const boost::shared_ptr<old_entities::Actor>& walker : {inWorld, outOfWorld})
        walker->setWalkVelocity(algebra::Vector3d(1, 0, 0));
    const float frame = 3;
    // A 3 second step, while the physics system takes at most MAX_SUB_STEPS fixed steps; neither
    // actor may walk further than that time allows.
    engine->getPhysicsSystem()->update(frame);
    entities->handle(frame);
    // An update shows where the one before left the actor.
    entities->handle(0);
    // At one metre a second.
    const float longest = physics::PhysicsSystem::MAX_SUB_STEPS * physics::PhysicsSystem::FIXED_TIME_STEP;
    for (const boost::shared_ptr<old_entities::Actor>& walker : {inWorld, outOfWorld})
    {
        EXPECT_GT(walker->getPosition().getX(), 0);
        // The small tolerance covers float rounding in the distance walked.
        EXPECT_LE(walker->getPosition().getX(), longest + 1e-4f);
    }
}

TEST_F(WorldFixture, AnimationsOfTheEntryAreFoundByNameAndPlay)
{
    boost::shared_ptr<Object> puppet = object("puppet");
    // Looked up by entry name, so greet is found and its clip name wave is not.
    boost::shared_ptr<animations::Animation> greet = puppet->getAnimation("greet");
    ASSERT_TRUE(greet);
    EXPECT_FALSE(puppet->getAnimation("wave")); // found by entry name, not by clip
    EXPECT_TRUE(puppet->getAnimation("dance"));
    // An enqueued animation starts at the next update.
    puppet->enqueueAnimation(greet);
    entities->handle(0.1f);
    EXPECT_TRUE(greet->isEnabled());

    Ogre::Bone* camera = puppet->getBone("bn_camera");
    puppet->setPosition(algebra::Vector3d(10, 0, 0));
    // Bone world positions follow the object's node.
    EXPECT_NEAR(10, puppet->getBoneWorldPosition(camera).getX(), 1e-4f);
}

TEST_F(WorldFixture, MaterialsComeBackAsTheyWereBeforeTheFirstChange)
{
    boost::shared_ptr<Object> crate = object("crate");
    Ogre::SubEntity* surface = crate->getOgreEntity()->getSubEntity(0);
    const std::string original = surface->getMaterialName();
    // With nothing saved yet, restoring changes nothing.
    crate->restoreMaterials(); // nothing saved yet
    EXPECT_EQ(original, surface->getMaterialName());
    crate->setMaterial("puppet_mat");
    // Only the state before the first change is saved, so restoring goes back past puppet_mat to
    // the original.
    crate->setMaterial("deferred_default_mat");
    EXPECT_EQ("deferred_default_mat", surface->getMaterialName());
    crate->restoreMaterials();
    EXPECT_EQ(original, surface->getMaterialName());
}

TEST_F(WorldFixture, EntriesThatAreMissingFailWithTheLookupsOwnError)
{
    // A missing entry fails with the lookup's message, and an unknown sound system name fails with
    // its own.
    EXPECT_THAT(errorOf([&] { object("no_such_thing"); }), testing::StartsWith(MISSING_ENTRY));
    EXPECT_EQ("Couldn't find a SoundSystem called Nowhere",
              errorOf([&] { entities->createObject("crate", "Nowhere", nullptr); }));
}

TEST_F(WorldFixture, AnActorsNodeAndSoundFollowWhereTheWorldMovedIt)
{
    boost::shared_ptr<old_entities::Actor> walker = actor("mannequin");
    walker->setWalkVelocity(algebra::Vector3d(1, 0, 0));
    for (int i = 0; i < 30; ++i)
    {
        // Physics steps first, and handle then copies the result to the node and the sound; 30
        // steps at 1 m/s must carry it past 0.1.
        engine->getPhysicsSystem()->update(1.0f / 60);
        entities->handle(1.0f / 60);
    }
    const algebra::Vector3d position = walker->getPosition();
    EXPECT_GT(position.getX(), 0.1f);
    EXPECT_FLOAT_EQ(position.getX(), walker->getSceneNode()->getPosition().x);
    EXPECT_EQ(position, walker->getSoundSource()->getPosition());
}

TEST_F(WorldFixture, AFactoryThatGoesTakesItsBodiesOutOfTheWorld)
{
    const boost::shared_ptr<btDynamicsWorld> world = engine->getPhysicsSystem()->getWorld();
    const int before = world->getNumCollisionObjects();
    {
        // The factory's bodies live only as long as the factory: one more body inside the scope
        // and none after it.
        old_entities::ObjectFactory factory(engine->getSceneManager(), engine->getPhysicsSystem());
        factory.createEntity(entities->getObjectData("crate"), core::Core::DEFAULT, nullptr);
        EXPECT_EQ(before + 1, world->getNumCollisionObjects());
    }
    EXPECT_EQ(before, world->getNumCollisionObjects());
}
