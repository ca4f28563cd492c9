// The warnings' sight on the stage: the monster in front of the camera is seen
// along a clear line and not through a wall.

#include <OgreCamera.h>
#include <OgreSceneNode.h>

#include "characters/InsanityDoubles.h"
#include "characters/MonsterFixture.h"
#include "engine/media/graphics/GraphicsSystem.h"
#include "engine/world/old_entities/Actor.h"
#include "engine/world/old_entities/Object.h"
#include "game/characters/CharacterHandler.h"
#include "game/characters/survivors/LocalPlayerHumanEffects.h"
#include "harness/FakeSound.h"

namespace
{

// An empty subclass, so these cases report under their own name while using MonsterFixture's
// engine and makeMonster.
class WarningSightTest : public fixtures::MonsterFixture
{
};

// The camera sits at (0,1,8) looking at the monster at (0,1,0), so the expected sight distance is
// exactly 8.
TEST_F(WarningSightTest, TheMonsterAheadIsSeenUnlessAWallStandsBetween)
{
    Ogre::Camera* camera = engine->getGraphicsSystem()->getCamera();
    Ogre::SceneNode* eye = engine->getSceneManager()->getRootSceneNode()->createChildSceneNode(Ogre::Vector3(0, 1, 8));
    eye->attachObject(camera);
    eye->lookAt(Ogre::Vector3(0, 1, 0), Ogre::Node::TS_WORLD);

    auto characters = boost::make_shared<tolvek::CharacterHandler>();
    const auto monster = makeMonster(tolvek::Monster::BLIND);
    monster->getActor()->setPosition(algebra::Vector3d(0, 1, 0));
    characters->setMonster(monster);
    // Null post-processing arguments: this case uses only the sight and the warning sounds.
    tolvek::LocalPlayerHumanEffects effects(nullptr, nullptr, nullptr);
    tolvek::WarningSounds sounds;
    auto blindClose = boost::make_shared<harness::FakeSound>();
    sounds.blindClose = blindClose;
    effects.setWarningSounds(sounds);
    effects.setSight(characters, engine->getCollisionTester(), camera);
    // Updates the scene graph by hand so the camera's world position is current before the first
    // sight check.
    engine->getSceneManager()->getRootSceneNode()->_update(true, false);

    effects.update(1.0f / 60);
    const auto sight = effects.lookAtMonster();
    EXPECT_EQ(tolvek::Monster::BLIND, sight.kind);
    EXPECT_NEAR(8.0f, sight.distance, 1e-3f);
    EXPECT_TRUE(sight.seen);
    // A blind monster that is seen within 10 starts the blindClose warning, as WarningSoundsTest
    // also expects.
    EXPECT_TRUE(blindClose->playing);

    // A frozen crate at z=4 stands halfway along the line between the eye and the monster.
    const auto wall = entities->createObject("crate", core::Core::DEFAULT, nullptr);
    wall->setPosition(algebra::Vector3d(0, 1, 4));
    wall->freeze();
    Ogre::FrameEvent frame;
    frame.timeSinceLastFrame = frame.timeSinceLastEvent = 1.0f / 60;
    // One engine frame runs with the crate in place before the sight is asked again.
    engine->frameStarted(frame);
    EXPECT_FALSE(effects.lookAtMonster().seen);
}

} // namespace
