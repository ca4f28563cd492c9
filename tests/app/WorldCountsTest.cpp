// The counts the lobby logs after each game, on the started engine with the
// game's data: each kind of thing the world can hold moves its own count, up
// when it is made and back when it goes.

#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include <boost/make_shared.hpp>
#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>
#include <MyGUI_Gui.h>
#include <Ogre.h>

#include "app/tolvek/WorldCounts.h"
#include "engine/media/audio/SoundSource.h"
#include "engine/media/graphics/GraphicsSystem.h"
#include "engine/world/core/Core.h"
#include "engine/world/old_entities/EntitySystem.h"
#include "engine/world/physics/PhysicsSystem.h"
#include "harness/GameDataEngine.h"
#include "harness/RenderHarness.h"

namespace
{

using tolvek::WorldCounts;
// Returned by each kind's make; calling it lets go of what make created.
typedef std::function<void()> Undo;

// The kinds' rows below make things through it.
class WorldCountsTest : public ::testing::Test
{
public:
    // Each test starts the engine anew with the game data from its own setup folder, and TearDown
    // shuts it down, so no test sees another's things.
    void SetUp() override { harness::startWithGameData(*engine, setup); }
    void TearDown() override { engine->shutdown(); }

    Ogre::SceneManager& scene() const { return *engine->getSceneManager(); }
    btDynamicsWorld& world() const { return *engine->getPhysicsSystem()->getWorld(); }

    harness::SetupFolder setup;
    const boost::shared_ptr<core::Core> engine = core::Core::getInstance();
};

// Mass 1 with no motion state. The body keeps only a reference to the shape, so the callers
// capture the shape in their Undo to keep it alive as long as the body.
std::shared_ptr<btRigidBody> ball(btCollisionShape& shape)
{
    return std::make_shared<btRigidBody>(1.0f, nullptr, &shape, btVector3(1, 1, 1));
}

// One kind of thing: how to make one (and how to let it go), and the count it moves.
struct Kind
{
    const char* name;
    // Makes one thing in the test's engine and returns how to undo it.
    std::function<Undo(WorldCountsTest&)> make;
    // Pointer to the WorldCounts field this kind should raise, read and written as before.*count.
    std::size_t WorldCounts::*count;
    // Only that count moves, by one.
    bool alone;
};

// Lets gtest print the kind's name instead of its bytes.
void PrintTo(const Kind& kind, std::ostream* out)
{
    *out << kind.name;
}

class WorldCountsKindTest : public WorldCountsTest, public ::testing::WithParamInterface<Kind>
{
};

// The first thing of a kind is made and undone at once, so anything it leaves for later ones to
// share is already in before.
TEST_P(WorldCountsKindTest, OneMadeCountsOneAndGoneCountsNone)
{
    // The first of a kind may leave what later ones share, such as an
    // object's template mesh; counts are compared from the second on.
    GetParam().make(*this)();
    const WorldCounts before = WorldCounts::take(*engine);
    const Undo undo = GetParam().make(*this);
    const WorldCounts with = WorldCounts::take(*engine);
    // With before.sceneNodes at 12, for instance, one more node must read 13.
    EXPECT_EQ(before.*GetParam().count + 1, with.*GetParam().count) << with.line();
    if (GetParam().alone)
    {
        // A copy of with that has the tested count set back to before must match before exactly,
        // which proves no other count moved.
        WorldCounts others = with;
        others.*GetParam().count = before.*GetParam().count;
        EXPECT_EQ(before.line(), others.line());
    }
    // After undo every count, this one included, is back where it was.
    undo();
    EXPECT_EQ(before.line(), WorldCounts::take(*engine).line());
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, WorldCountsKindTest,
    ::testing::Values(
        Kind{"SceneNode",
             [](WorldCountsTest& test) -> Undo {
                 Ogre::SceneNode* node = test.scene().getRootSceneNode()->createChildSceneNode();
                 Ogre::SceneManager* scene = &test.scene();
                 return [scene, node] { scene->destroySceneNode(node); };
             },
             &WorldCounts::sceneNodes, true},
        Kind{"Light",
             [](WorldCountsTest& test) -> Undo {
                 Ogre::Light* light = test.scene().createLight();
                 Ogre::SceneManager* scene = &test.scene();
                 return [scene, light] { scene->destroyLight(light); };
             },
             &WorldCounts::movables, true},
        Kind{"ParticleSystem",
             [](WorldCountsTest& test) -> Undo {
                 // Uses the "Dust" particle template; alone is false, so other counts may move
                 // along with particleSystems.
                 Ogre::ParticleSystem* dust = test.scene().createParticleSystem("CountedDust", "Dust");
                 Ogre::SceneManager* scene = &test.scene();
                 return [scene, dust] { scene->destroyParticleSystem(dust); };
             },
             &WorldCounts::particleSystems, false},
        Kind{"Body",
             [](WorldCountsTest& test) -> Undo {
                 auto shape = std::make_shared<btSphereShape>(0.5f);
                 std::shared_ptr<btRigidBody> body = ball(*shape);
                 btDynamicsWorld* world = &test.world();
                 world->addRigidBody(body.get());
                 // The capture keeps the shape and the body alive until removeRigidBody has run.
                 return [world, shape, body] { world->removeRigidBody(body.get()); };
             },
             &WorldCounts::bodies, true},
        Kind{"Constraint",
             [](WorldCountsTest& test) -> Undo {
                 auto shape = std::make_shared<btSphereShape>(0.5f);
                 std::shared_ptr<btRigidBody> body = ball(*shape);
                 // Pins the body to a point one unit above its centre; only the constraint is
                 // added to the world, so bodies stays as it was.
                 auto joint = std::make_shared<btPoint2PointConstraint>(*body, btVector3(0, 1, 0));
                 btDynamicsWorld* world = &test.world();
                 world->addConstraint(joint.get());
                 return [world, shape, body, joint] { world->removeConstraint(joint.get()); };
             },
             &WorldCounts::constraints, true},
        Kind{"SoundSource",
             [](WorldCountsTest& test) -> Undo {
                 // The boost pointer sits inside a std::shared_ptr so the copyable Undo can
                 // release the source and then drop its hold.
                 auto source = std::make_shared<boost::shared_ptr<audio::SoundSource>>(
                     test.engine->createSoundSource(core::Core::DEFAULT));
                 return [source] {
                     (*source)->release();
                     source->reset();
                 };
             },
             &WorldCounts::soundSources, true},
        Kind{"CompositorInstance",
             [](WorldCountsTest& test) -> Undo {
                 Ogre::Viewport* viewport = test.engine->getGraphicsSystem()->getCamera()->getViewport();
                 // Adds the GammaAdjustment compositor to the main camera's viewport; undo removes
                 // it by the same name.
                 Ogre::CompositorManager::getSingleton().addCompositor(viewport, "GammaAdjustment");
                 return [viewport] { Ogre::CompositorManager::getSingleton().removeCompositor(viewport, "GammaAdjustment"); };
             },
             &WorldCounts::compositorInstances, true},
        Kind{"Widget",
             [](WorldCountsTest&) -> Undo {
                 // An "Empty" widget on the "Main" layer, the smallest thing that raises the
                 // widget count.
                 MyGUI::Widget* widget = MyGUI::Gui::getInstance().createWidget<MyGUI::Widget>(
                     "Empty", MyGUI::IntCoord(0, 0, 10, 10), MyGUI::Align::Default, "Main");
                 return [widget] { MyGUI::Gui::getInstance().destroyWidget(widget); };
             },
             &WorldCounts::widgets, true},
        // An object brings its node, mesh, body and sounds along.
        Kind{"Object",
             [](WorldCountsTest&) -> Undo {
                 // Made through the entity system from the "crate" entry; undo calls destroy and
                 // then drops the handle.
                 auto crate = std::make_shared<boost::shared_ptr<old_entities::Object>>(
                     old_entities::EntitySystem::getInstance()->createObject("crate", core::Core::DEFAULT, nullptr));
                 return [crate] {
                     (*crate)->destroy();
                     crate->reset();
                 };
             },
             &WorldCounts::entities, false}),
    [](const ::testing::TestParamInfo<Kind>& info) { return std::string(info.param.name); });

// Every count gets a different value, 1 to 9, so the expected line shows each one's name beside
// its own value in a fixed order.
TEST(WorldCountsLineTest, NamesEveryCountInOneLine)
{
    WorldCounts counts;
    counts.sceneNodes = 1;
    counts.movables = 2;
    counts.particleSystems = 3;
    counts.bodies = 4;
    counts.constraints = 5;
    counts.soundSources = 6;
    counts.compositorInstances = 7;
    counts.widgets = 8;
    counts.entities = 9;
    EXPECT_EQ("Lobby counts: scene nodes 1, movables 2, particle systems 3, bodies 4, constraints 5, sound sources 6, "
              "compositor instances 7, widgets 8, entities 9",
              counts.line());
}

} // namespace
