// A real Statue, Blind and statue clone on the generated game data.

#include <string>

#include <OgreAnimationState.h>
#include <OgreEntity.h>
#include <OgreMaterialManager.h>
#include <OgreSubEntity.h>
#include <OgreTechnique.h>

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "characters/MonsterDoubles.h"
#include "engine/core/events/EventSystem.h"
#include "engine/world/animations/Animation.h"
#include "engine/world/core/Core.h"
#include "engine/world/generic_character/CharacterActionsFactory.h"
#include "engine/world/generic_character/CharacterAnimationNames.h"
#include "engine/world/generic_character/CharacterData.h"
#include "engine/world/generic_character/FallSystem.h"
#include "engine/world/generic_character/Move.h"
#include "engine/world/old_entities/Actor.h"
#include "engine/world/old_entities/EntitySystem.h"
#include "engine/world/old_entities/Object.h"
#include "game/characters/ActorViewComponent.h"
#include "game/characters/blind/Blind.h"
#include "game/characters/CharacterLoader.h"
#include "game/characters/statue/CloneParts.h"
#include "game/characters/monsters/MonsterActions.h"
#include "game/characters/statue/ObjectCloneFigure.h"
#include "game/characters/statue/Statue.h"
#include "game/characters/statue/StatueClonesSystem.h"
#include "game/characters/statue/StatueModes.h"
#include "game/protocol/CharacterStateInfo.h"
#include "game/protocol/MonsterInfo.h"
#include "engine/world/physics/PhysicsSystem.h"
#include "harness/GameDataEngine.h"
#include "harness/RenderHarness.h"

#include <BulletDynamics/Dynamics/btDynamicsWorld.h>

namespace
{

using namespace tolvek;

// Test double for the Statue's views: it ignores mode views and removal, and keeps the last
// showFigure argument in figure. That starts true, so a test can see the Statue hide its figure.
class NoViews : public StatueViews
{
public:
    void setModeView(int, bool) override {}
    void showFigure(bool shown) override { figure = shown; }
    void removeViews() override {}
    bool figure = true;
};

// Each test starts the engine on the game data and makes an "Ingame" event system. The clones
// system is made per fixture with a FakeLink, a factory that builds real clone entities through
// the engine, and a sight check that reports every clone as seen.
class StatueOnStageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        harness::startWithGameData(*engine, setup);
        ingame = engine->createEventSystem("Ingame");
    }

    // Releases the fixture's own references first. Then it destroys the objects the entity system
    // still holds and shuts the engine down, so nothing built in a test outlives the engine.
    void TearDown() override
    {
        statue.reset();
        clones.reset();
        ingame.reset();
        old_entities::EntitySystem::getInstance()->destroyAllObjects();
        engine->shutdown();
    }

    // Builds real character actions from a new FallSystem and the engine's collision tester. The
    // animation table maps idle and crouchedIdle to "idle" and every slot from 2 to 21 to
    // "walking".
    boost::shared_ptr<generic_character::CharacterActions> actionsFor(
        boost::shared_ptr<generic_character::CharacterData> data) const
    {
        auto names = boost::make_shared<generic_character::CharacterAnimationNames>();
        names->idle = names->crouchedIdle = "idle";
        // Twenty slots, 2 up to and including 21, all get the same clip, so any movement plays
        // "walking".
        for (int slot = 2; slot < 22; ++slot)
            names->at(slot) = "walking";
        return generic_character::CharacterActionsFactory(boost::make_shared<generic_character::FallSystem>(),
                                                          engine->getCollisionTester())
            .create(data, names);
    }

    // Builds the Statue on character entity 7 for the given stage, with the fixture's views,
    // clones system and clock. Each call replaces the previous Statue but keeps the same clones
    // system.
    void buildStatue(const std::string& stage, bool blackLakeWoods = false)
    {
        auto actor = loadCharacterEntity(7);
        auto data = boost::make_shared<generic_character::CharacterData>(actor);
        // With all four speeds at 1, the tests can read the speed multiplier the stage sets
        // without any other factor mixed in.
        data->moveSpeed = data->crouchedMoveSpeed = data->fastMoveSpeed = data->crouchedFastMoveSpeed = 1;
        Statue::Parts parts;
        parts.views = views;
        // The clock reads the fixture's now at every call, so a test moves time on by assigning to
        // now.
        parts.clock = [this] { return now; };
        statue = boost::make_shared<Statue>(data, actionsFor(data), boost::make_shared<MonsterActions>(), clones, stage,
                                            blackLakeWoods, parts);
    }

    harness::SetupFolder setup;
    const boost::shared_ptr<core::Core> engine = core::Core::getInstance();
    boost::shared_ptr<events::EventSystem> ingame;
    boost::shared_ptr<monster_doubles::FakeLink> link = boost::make_shared<monster_doubles::FakeLink>();
    // Every Statue built in a test shares this clones system. Its limit and highlight therefore
    // show what the most recent Statue set.
    boost::shared_ptr<StatueClonesSystem> clones = boost::make_shared<StatueClonesSystem>(
        link,
        [this](const algebra::Vector3d& p, const algebra::Quaternion& q, float pose) {
            return buildStatueCloneEntity(p, q, pose, engine);
        },
        [](const CloneWitness&, const algebra::Vector3d&, const btCollisionObject*) { return true; });
    boost::shared_ptr<NoViews> views = boost::make_shared<NoViews>();
    boost::shared_ptr<Statue> statue;
    // Seconds on the Statue's clock; it only changes when a test assigns it.
    double now = 0;
};

// Black_Lake_Woods gives 16 clones and a 1.65 speed multiplier. With no player attached the figure
// is hidden and the clone highlight is 0. The Factory stage then sets the shared limit to 8.
TEST_F(StatueOnStageTest, TheStageSetsTheCloneLimitAndTheBaseSpeed)
{
    buildStatue("Black_Lake_Woods", true);
    EXPECT_EQ(16, clones->getCloneLimit());
    EXPECT_FLOAT_EQ(1.65f, statue->getActions()->move->getSpeedMultiplier());
    EXPECT_FALSE(views->figure);
    EXPECT_EQ(0.0f, clones->getHighlight());
    // The first Statue is released before the second is built. The limit read afterwards therefore
    // comes from the Factory Statue alone.
    statue.reset();
    buildStatue("Factory");
    EXPECT_EQ(8, clones->getCloneLimit());
}

// The first state, at clock 0, starts the interval. States at 0.9 only record the received
// position. The jump comes at 1.0 and freezes every clip. A new position at 1.5, still inside the
// interval from 1.0, is held back until the interval is set to 0.
TEST_F(StatueOnStageTest, ReceivedStatesJumpOncePerIntervalAndFreezeThePose)
{
    buildStatue("Warehouse");
    auto info = boost::make_shared<MonsterInfo>();
    info->state->position = Vector3dInfo(3, 0, 4);
    info->state->forward = 1;
    info->state->statueState = DESTROYER;
    info->state->orientation = QuaternionInfo(1, 0, 0, 0);
    statue->applyMonsterInfo(info);
    // The first state starts the stopwatches: nothing moves yet, but the mode is taken.
    EXPECT_NE(3.0f, statue->getActor()->getPosition().getX());
    // One update lets the components react to the new mode; in DESTROYER the figure is shown.
    statue->getEntity()->update(0.01f);
    EXPECT_EQ(DESTROYER, statue->getMode());
    EXPECT_TRUE(views->figure);

    now = 0.9;
    statue->applyMonsterInfo(info);
    EXPECT_NE(3.0f, statue->getActor()->getPosition().getX());
    // The host judges its player's requests from there meanwhile.
    EXPECT_EQ(algebra::Vector3d(3, 0, 4), statue->getReceivedPosition());
    now = 1.0;
    statue->applyMonsterInfo(info);
    EXPECT_FLOAT_EQ(3.0f, statue->getActor()->getPosition().getX());
    EXPECT_FLOAT_EQ(4.0f, statue->getActor()->getPosition().getZ());
    // A speed of 0 on every clip in Statue::CLIPS means the pose stays frozen after the jump.
    for (const char* clip : Statue::CLIPS)
    {
        EXPECT_FLOAT_EQ(0, statue->getActor()->getAnimation(clip)->getSpeed()) << clip;
    }
    // Another state within the interval leaves the Statue where it stands.
    info->state->position = Vector3dInfo(8, 0, 8);
    now = 1.5;
    statue->applyMonsterInfo(info);
    EXPECT_FLOAT_EQ(3.0f, statue->getActor()->getPosition().getX());
    // With a zero interval, a state at the same clock time 1.5 is applied at once.
    statue->setStateInterval(0);
    statue->applyMonsterInfo(info);
    EXPECT_FLOAT_EQ(8.0f, statue->getActor()->getPosition().getX());
}

// Setting the mode locally is enough for the outgoing monster info to carry it.
TEST_F(StatueOnStageTest, TheSentStateCarriesTheMode)
{
    buildStatue("Warehouse");
    statue->setMode(SEEKER);
    EXPECT_EQ(SEEKER, statue->getMonsterInfo()->state->statueState);
}

TEST_F(StatueOnStageTest, ACloneHoldsItsPoseAndDarkensItsOwnMaterialCopiesOnly)
{
    buildStatue("Warehouse");
    clones->setHighlight(1.0f);
    const int first = clones->createClone(algebra::Vector3d(2, 0, 0), algebra::Quaternion::IDENTITY, 20.0f, -1);
    const int second = clones->createClone(algebra::Vector3d(-2, 0, 0), algebra::Quaternion::IDENTITY, 0.0f, -1);
    auto object = clones->getClone(first)->getComponent<CloneObjectComponent>();
    auto figure = boost::dynamic_pointer_cast<ObjectCloneFigure>(object->getFigure());
    ASSERT_TRUE(figure);
    ASSERT_FALSE(figure->getMaterialCopies().empty());
    const std::string copy = figure->getMaterialCopies().front();
    EXPECT_EQ("statue_clone_mat_" + std::to_string(object->getSerial()), copy);
    const Ogre::AnimationState* poses = figure->getObject()->getOgreEntity()->getAnimationState("poses");
    EXPECT_TRUE(poses->getEnabled());
    EXPECT_FLOAT_EQ(20.0f, poses->getTimePosition());
    EXPECT_TRUE(figure->getObject()->isStatic());

    // The see-through material is looked up by name after this call and must exist with a green
    // diffuse above 0.1.
    figure->showThroughWalls();
    object->setBrightness(0.25f);
    auto material = Ogre::MaterialManager::getSingleton().getByName(copy);
    ASSERT_TRUE(material);
    // Brightness is written into the red channel of the first pass of the copy's first technique:
    // 0.25 here.
    EXPECT_FLOAT_EQ(0.25f, material->getTechnique(0)->getPass(0)->getDiffuse().r);
    auto seeThrough = Ogre::MaterialManager::getSingleton().getByName(CloneFigure::THROUGH_WALLS_MATERIAL);
    ASSERT_TRUE(seeThrough);
    EXPECT_GT(seeThrough->getTechnique(0)->getPass(0)->getDiffuse().g, 0.1f);
    auto other = clones->getClone(second)->getComponent<CloneObjectComponent>();
    auto otherCopy = boost::dynamic_pointer_cast<ObjectCloneFigure>(other->getFigure())->getMaterialCopies().front();
    EXPECT_FLOAT_EQ(
        1.0f, Ogre::MaterialManager::getSingleton().getByName(otherCopy)->getTechnique(0)->getPass(0)->getDiffuse().r);

    // Clearing drops the material copies from the material manager and restarts ids, so the next
    // clone gets id 0.
    clones->clear();
    EXPECT_FALSE(Ogre::MaterialManager::getSingleton().resourceExists(copy));
    EXPECT_EQ(0, clones->createClone(algebra::Vector3d(), algebra::Quaternion::IDENTITY, 1.0f, -1));
}

// physicsCloneLine is checked on real bodies. A witness at z = -2.5 sees a clone at the origin,
// raised by 1. A second clone at z = -1.2 stands on the line between them and blocks the view like
// a wall.
TEST_F(StatueOnStageTest, SomethingSolidBetweenHidesACloneFromASurvivor)
{
    buildStatue("Warehouse");
    const int id = clones->createClone(algebra::Vector3d(0, 1, 0), algebra::Quaternion::IDENTITY, 0, -1);
    auto figure = clones->getClone(id)->getComponent<CloneObjectComponent>()->getFigure();
    // Bounding boxes are refreshed after each clone is created, so the ray test finds the new
    // bodies.
    engine->getPhysicsSystem()->getWorld()->updateAabbs();
    const CloneLine line = physicsCloneLine(engine);
    CloneWitness witness;
    witness.position = algebra::Vector3d(0, 1, -2.5f);
    EXPECT_TRUE(line(witness, figure->getPosition(), figure->getBody()));

    // Another figure in between stands as solid as a wall.
    clones->createClone(algebra::Vector3d(0, 1, -1.2f), algebra::Quaternion::IDENTITY, 0, -1);
    engine->getPhysicsSystem()->getWorld()->updateAabbs();
    EXPECT_FALSE(line(witness, figure->getPosition(), figure->getBody()));
}

// The Blind, built on character entity 5, reports its kind and sets Blind::REFERENCE_SPEED as the
// reference speed of both its normal and its fast move.
TEST_F(StatueOnStageTest, TheBlindWalksThroughCharactersAtItsOwnPace)
{
    auto actor = loadCharacterEntity(5);
    auto data = boost::make_shared<generic_character::CharacterData>(actor);
    data->moveSpeed = data->crouchedMoveSpeed = data->fastMoveSpeed = data->crouchedFastMoveSpeed = 1;
    auto actions = actionsFor(data);
    Blind blind(data, actions, boost::make_shared<MonsterActions>());
    EXPECT_EQ(Monster::BLIND, blind.getKind());
    EXPECT_FLOAT_EQ(Blind::REFERENCE_SPEED, actions->move->getReferenceSpeed());
    EXPECT_FLOAT_EQ(Blind::REFERENCE_SPEED, actions->fastMove->getReferenceSpeed());
}

} // namespace
