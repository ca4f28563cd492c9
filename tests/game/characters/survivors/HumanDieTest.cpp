// A survivor's death: the held object goes first, then one death, screamed
// unless silent, and the head and shoulder go back to the clips.

#include <ostream>

#include <OgreBone.h>
#include <gtest/gtest.h>

#include "characters/SurvivorFixture.h"

using survivor_test::SurvivorFixture;

namespace
{

struct DieCase
{
    const char* name;
    bool silent;
    bool holding;
    bool alreadyDead;
    int screams;
    int releases;
};

void PrintTo(const DieCase& row, std::ostream* out)
{
    *out << row.name;
}

const DieCase dieCases[] = {
    {"Screams", false, false, false, 1, 0},
    {"SilentBody", true, false, false, 0, 0},
    {"ReleasesTheHeldObject", false, true, false, 1, 1},
    {"AlreadyDeadOnlyReleases", false, true, true, 0, 1},
};

class HumanDie : public SurvivorFixture, public ::testing::WithParamInterface<DieCase>
{
};

} // namespace

TEST_P(HumanDie, ReleasesThenDiesOnce)
{
    const DieCase& row = GetParam();
    survivor_test::Survivor& survivor = makeSurvivor();
    survivor.human->setLookDirection(algebra::Vector3d(0, 0.5f, 1));
    survivor.human->updateBones(1.0f);
    if (row.alreadyDead)
        survivor.human->die(true);
    survivor.manipulate->holding = row.holding;

    survivor.human->die(row.silent);

    EXPECT_TRUE(survivor.human->isDead());
    EXPECT_FALSE(survivor.manipulate->holding);
    EXPECT_EQ(row.releases, survivor.manipulate->releases);
    EXPECT_EQ(row.screams, survivor.scream->plays);
    for (Ogre::Bone* bone : {survivor.human->getHeadBone(), survivor.human->getShoulderBone()})
    {
        EXPECT_FALSE(bone->isManuallyControlled()) << bone->getName();
        EXPECT_TRUE(bone->getOrientation().equals(Ogre::Quaternion::IDENTITY, Ogre::Radian(1e-4f)))
            << bone->getName();
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, HumanDie, ::testing::ValuesIn(dieCases),
                         [](const ::testing::TestParamInfo<DieCase>& info) { return info.param.name; });
