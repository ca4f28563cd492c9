/*
 * Checks the engine's ray, convex sweep and contact callbacks against a fixed scene of two static
 * walls in a BulletWorld, queried through physics::CollisionTester. Each test builds fresh
 * callbacks and runs one query per callback. It then reads the hit object, the hit fraction, the
 * normal or the touching set that the callback recorded. The fixture builds the walls and
 * refreshes their bounds in its constructor, before any query runs.
 */
#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include "engine/world/physics/AllButMeContactResultCallback.h"
#include "engine/world/physics/AllHitsRayResultCallback.h"
#include "engine/world/physics/ClosestConvexResultCallback.h"
#include "engine/world/physics/ClosestNotMeConvexResultCallback.h"
#include "engine/world/physics/ClosestNotMeRayResultCallback.h"
#include "engine/world/physics/ClosestRayResultCallback.h"
#include "engine/world/physics/CollisionTester.h"
#include "engine/world/physics/BulletWorld.h"

namespace
{

// Two thin walls across the x axis, at x = 2 and x = 4.
class TwoWalls : public testing::Test
{
protected:
    // world is declared before tester, so it already exists when its world pointer is handed over.
    TwoWalls() : tester(world.world)
    {
        near = world.addBox(btVector3(0.1f, 5, 5), btVector3(2, 0, 0)).get();
        far = world.addBox(btVector3(0.1f, 5, 5), btVector3(4, 0, 0)).get();
        // No simulation step runs before the queries, so the bounds are refreshed here.
        world.world->updateAabbs();
    }

    BulletWorld world;
    physics::CollisionTester tester;
    // These are plain pointers for comparing against hit objects; the bodies themselves sit in
    // world's body list.
    btRigidBody* near;
    btRigidBody* far;
    const btVector3 from{0, 0, 0};
    const btVector3 to{10, 0, 0};
    const btVector3 sideways{0, 0, 10};
};

TEST_F(TwoWalls, ClosestRayIgnoresWhatItIsTold)
{
    physics::ClosestRayResultCallback plain;
    ASSERT_TRUE(tester.rayTest(from, to, plain));
    EXPECT_EQ(plain.m_collisionObject, near);
    // The near wall's face is at x = 1.9, which is 1.9 of the ray's 10 units, so the hit fraction
    // is 0.19.
    EXPECT_NEAR(plain.m_closestHitFraction, 0.19f, 1e-4f);

    physics::ClosestRayResultCallback ignoringNear;
    ignoringNear.addIgnored(near);
    ASSERT_TRUE(tester.rayTest(from, to, ignoringNear));
    EXPECT_EQ(ignoringNear.m_collisionObject, far);

    physics::ClosestRayResultCallback ignoringBoth;
    ignoringBoth.addIgnored(near);
    ignoringBoth.addIgnored(far);
    EXPECT_FALSE(tester.rayTest(from, to, ignoringBoth));
    // With no accepted hit, the closest fraction keeps Bullet's starting value of 1.
    EXPECT_EQ(ignoringBoth.m_closestHitFraction, 1);
}

TEST_F(TwoWalls, ClosestNotMeRaySkipsOneObject)
{
    physics::ClosestNotMeRayResultCallback notNear(near);
    ASSERT_TRUE(tester.rayTest(from, to, notNear));
    EXPECT_EQ(notNear.m_collisionObject, far);

    physics::ClosestNotMeRayResultCallback notNearOnly(near);
    // A ray ending at x = 3 reaches only the near wall, and that wall is skipped, so nothing is
    // hit.
    EXPECT_FALSE(tester.rayTest(from, btVector3(3, 0, 0), notNearOnly));
}

TEST_F(TwoWalls, AllHitsCountsEveryWallOnTheWay)
{
    physics::AllHitsRayResultCallback through;
    ASSERT_TRUE(tester.rayTest(from, to, through));
    // The ray crosses both walls, and each crossing gives its own distinct entry.
    ASSERT_EQ(through.getHits().size(), 2u);
    EXPECT_NE(through.getHits()[0], through.getHits()[1]);

    physics::AllHitsRayResultCallback past;
    // The sideways ray runs along z at x = 0 and misses both walls, so it returns false and
    // records nothing.
    EXPECT_FALSE(tester.rayTest(from, sideways, past));
    EXPECT_TRUE(past.getHits().empty());
}

TEST_F(TwoWalls, ClosestSweepsIgnoreOrSkipObjects)
{
    boost::shared_ptr<btConvexShape> sphere(new btSphereShape(0.5f));
    const btTransform start(btQuaternion::getIdentity(), from);
    const btTransform end(btQuaternion::getIdentity(), to);

    physics::ClosestConvexResultCallback plain;
    ASSERT_TRUE(tester.convexSweepTest(sphere, start, end, plain));
    EXPECT_EQ(plain.m_hitCollisionObject, near);
    // The 0.5 sphere touches the near face at x = 1.9 when its centre is at 1.4, which is 0.14 of
    // the way to x = 10. The normal points back along -x.
    EXPECT_NEAR(plain.m_closestHitFraction, 0.14f, 1e-3f);
    EXPECT_NEAR(plain.m_hitNormalWorld.x(), -1, 1e-3f);

    physics::ClosestConvexResultCallback ignoring;
    ignoring.addIgnored(near);
    // This overload takes a plain shape pointer instead of the shared pointer.
    ASSERT_TRUE(tester.convexSweepTest(sphere.get(), start, end, ignoring));
    EXPECT_EQ(ignoring.m_hitCollisionObject, far);
    ignoring.addIgnored(far);
    physics::ClosestConvexResultCallback ignoringBoth;
    ignoringBoth.addIgnored(near);
    ignoringBoth.addIgnored(far);
    EXPECT_FALSE(tester.convexSweepTest(sphere, start, end, ignoringBoth));

    physics::ClosestNotMeConvexResultCallback notFar(far);
    // With only the far wall skipped, the near wall is still the first thing in the path.
    ASSERT_TRUE(tester.convexSweepTest(sphere, start, end, notFar));
    EXPECT_EQ(notFar.m_hitCollisionObject, near);
    physics::ClosestNotMeConvexResultCallback notNear(near);
    // The sweep ends with the centre at x = 3 and the sphere's front at 3.5, short of the far face
    // at 3.9. With the near wall skipped, nothing is hit.
    EXPECT_FALSE(tester.convexSweepTest(sphere, start, btTransform(btQuaternion::getIdentity(), btVector3(3, 0, 0)),
                                        notNear));
}

TEST_F(TwoWalls, ContactsListEachTouchingObjectOnce)
{
    // Two balls in one object, both sunk into the near wall, and one in the far wall.
    btSphereShape ball(0.3f);
    btCompoundShape body;
    // Balls centred at x = 2 lie inside the near wall's slab, which runs from 1.9 to 2.1, and the
    // ball at x = 4 lies inside the far wall.
    body.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(2, 1, 0)), &ball);
    body.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(2, -1, 0)), &ball);
    body.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(4, 0, 0)), &ball);
    // me is not in the world for this first query, so contactTest takes it from outside the world.
    boost::shared_ptr<btCollisionObject> me(new btCollisionObject());
    me->setCollisionShape(&body);

    physics::AllButMeContactResultCallback touching(me.get());
    tester.contactTest(me, touching);
    // Two balls touch the near wall, yet the set holds that wall only once.
    EXPECT_EQ(touching.getTouching(), (std::set<const btCollisionObject*>{near, far}));

    // Seen from the wall, the object that touches it is the one not skipped.
    physics::AllButMeContactResultCallback touchingNear(near);
    // The query now starts from the wall and looks for what the world holds around it, so me must
    // be in the world.
    world.world->addCollisionObject(me.get());
    // bodies.front() is the near wall, the first box added.
    tester.contactTest(boost::shared_ptr<btCollisionObject>(world.bodies.front()), touchingNear);
    EXPECT_EQ(touchingNear.getTouching(), (std::set<const btCollisionObject*>{me.get()}));
    // me is removed before it and its compound shape, which live on this stack frame, are
    // destroyed while the world still lists it.
    world.world->removeCollisionObject(me.get());
}

} // namespace
