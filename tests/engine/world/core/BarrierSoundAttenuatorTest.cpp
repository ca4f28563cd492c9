/*
 * Checks BarrierSoundAttenuator's gain against the number of boxes that lie between two points on
 * the x axis, and that a parallel line which passes beside the boxes keeps full gain.
 */
#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "engine/core/algebra/Vector3d.h"
#include "engine/world/core/BarrierSoundAttenuator.h"
#include "engine/world/physics/CollisionTester.h"
#include "engine/world/physics/BulletWorld.h"

namespace
{

TEST(BarrierSoundAttenuatorTest, EveryBarrierAfterTheSecondHalvesTheGain)
{
    const struct
    {
        int barriers;
        float gain;
    } cases[] = {{0, 1.0f}, {2, 1.0f}, {3, 0.5f}, {4, 0.25f}, {5, 0.125f}};
    for (const auto& entry : cases)
    {
        BulletWorld world;
        for (int i = 0; i < entry.barriers; ++i)
            world.addBox(btVector3(0.5f, 2, 2), btVector3(2.0f + 3.0f * i, 0, 0));
        core::BarrierSoundAttenuator attenuator(boost::make_shared<physics::CollisionTester>(world.world), 0.5f);
        EXPECT_FLOAT_EQ(entry.gain, attenuator.getGain(algebra::Vector3d(20, 0, 0), algebra::Vector3d(0, 0, 0)))
            << entry.barriers << " barriers";
        // Nothing lies beside the row.
        EXPECT_FLOAT_EQ(1.0f, attenuator.getGain(algebra::Vector3d(20, 10, 0), algebra::Vector3d(0, 10, 0)));
    }
}

} // namespace
