/*
 * Exercises scene loading on a world fixture. SceneBuilder turns a scene script entry into
 * SceneData holding object and actor records, lights, particle systems and spawn points, without
 * creating any entity. SceneFactory turns that data into a Scene that creates the objects, enables
 * the sky box, sets the ambient light and shows the lights, and unload undoes all of it. The tests
 * compare counts of Ogre movable objects and root scene node children before and after, so loading
 * twice from the same data must leave nothing behind.
 */
#include <cmath>
#include <string>

#include <gmock/gmock.h>
#include <OgreLight.h>
#include <OgreParticleSystem.h>
#include <OgreSceneManager.h>

#include "engine/core/parser/ScriptText.h"
#include "engine/world/animations/Animation.h"
#include "engine/world/animations/AnimationHandler.h"
#include "engine/world/old_entities/WorldFixture.h"
#include "engine/world/scenes/SceneBuilder.h"
#include "engine/world/scenes/SceneFactory.h"
#include "harness/ErrorText.h"

using harness::errorOf;

namespace
{

class SceneTest : public fixtures::WorldFixture
{
protected:
    boost::shared_ptr<scenes::SceneData> build(const std::string& text)
    {
        // Builds from the first entry of the given script text.
        return builder().build(scriptTree(text)->children.front());
    }

    // The third argument names a SoundSystem to look up. The failure test below shows an unknown
    // name throwing; the empty string used here builds without error.
    scenes::SceneBuilder builder() { return scenes::SceneBuilder(engine->getSceneManager(), "Default", ""); }

    boost::shared_ptr<scenes::SceneData> showroom()
    {
        return builder().build(engine->getParseTree("showroom.scene")->getChildByValue("showroom", true));
    }

    // Counts the scene manager's movable objects created under the given type name, such as
    // "Light".
    std::size_t count(const std::string& type)
    {
        std::size_t objects = 0;
        for (const auto& entry : engine->getSceneManager()->getMovableObjects(type))
        {
            (void)entry;
            ++objects;
        }
        return objects;
    }
};

} // namespace

TEST_F(SceneTest, SpawnPointsComeFromTheStartingPairOrTheListOrTheOrigin)
{
    scenes::SceneFactory factory(engine->getSceneManager());
    boost::shared_ptr<scenes::Scene> bare = factory.create(build("scene bare { }"));
    // A scene without spawn data still gets one spawn point, at the origin with no rotation.
    ASSERT_EQ(1u, bare->getSpawnPoints().size());
    EXPECT_EQ(algebra::Vector3d::ZERO, bare->getSpawnPoint(0)->getPosition());
    EXPECT_EQ(algebra::Quaternion::IDENTITY, bare->getSpawnPoint(0)->getOrientation());

    // A starting orientation wins over the spawn_points list. The only point keeps that
    // orientation and lies at the origin, because no starting position is given, and the listed
    // position (1, 1, 1) is dropped.
    boost::shared_ptr<scenes::SceneData> starting =
        build("scene start { quaternion starting_orientation { w 0 x 0 y 1 z 0 } "
              "spawn_points { spawn 3 { vector position { x 1 y 1 z 1 } } } }");
    ASSERT_EQ(1u, starting->spawnPoints.size());
    // The expectation reads the algebra constructor as w, x, y, z, so the script's y 1 lands
    // third.
    EXPECT_EQ(algebra::Quaternion(0, 0, 1, 0), starting->spawnPoints.at(0)->getOrientation());
    EXPECT_EQ(algebra::Vector3d::ZERO, starting->spawnPoints.at(0)->getPosition());

    boost::shared_ptr<scenes::SceneData> listed =
        build("scene listed { spawn_points { spawn 2 { vector position { x 1 y 0 z 0 } } "
              "spawn 2 { vector position { x 2 y 0 z 0 } } spawn x { } } }");
    // Points are keyed by their number, so the two spawn 2 entries collapse into one and spawn x
    // adds a third key only as 0.
    ASSERT_EQ(2u, listed->spawnPoints.size());
    EXPECT_EQ(2, listed->spawnPoints.at(2)->getPosition().getX()); // the later one wins
    EXPECT_TRUE(listed->spawnPoints.count(0));                     // "x" reads as 0
    bare->unload();
}

TEST_F(SceneTest, AShowroomLoadsAndUnloadsTwiceWithoutLeavingAnythingBehind)
{
    Ogre::SceneManager* sceneManager = engine->getSceneManager();
    const std::size_t lightsBefore = count("Light");
    const std::size_t particlesBefore = count("ParticleSystem");
    const std::size_t nodesBefore = sceneManager->getRootSceneNode()->numChildren();
    // Building the data alone already adds the scene's two lights, still hidden; only the factory
    // shows them.
    boost::shared_ptr<scenes::SceneData> data = showroom();
    EXPECT_EQ(lightsBefore + 2, count("Light"));
    EXPECT_FALSE(data->lights.front()->isVisible());

    scenes::SceneFactory factory(sceneManager);
    // Two rounds from the same data prove that unload restores everything the first round changed.
    for (int round = 0; round < 2; ++round)
    {
        boost::shared_ptr<scenes::Scene> scene = factory.create(data);
        EXPECT_EQ(5u, scene->getSpawnPoints().size());
        EXPECT_FALSE(scene->getSpawnPoint(7));
        EXPECT_TRUE(sceneManager->isSkyBoxEnabled());
        EXPECT_EQ(Ogre::ColourValue(0.2f, 0.2f, 0.25f, 1), sceneManager->getAmbientLight());
        EXPECT_EQ(lightsBefore + 2 + 1, count("Light")); // the lamp's own light too
        EXPECT_TRUE(data->lights.front()->isVisible());
        EXPECT_TRUE(data->particleSystems.front()->isVisible());

        // Objects come in the order of their instance names, so every copy numbers them alike.
        const int first = round * 5;
        // Ids keep counting across loads: in the second round first is 5, so the lamp gets 5 and
        // the greeter 9.
        EXPECT_EQ(first + 0, scene->getObject("ceiling_lamp")->getId());
        EXPECT_EQ(first + 1, scene->getObject("crate_a")->getId());
        EXPECT_EQ(first + 2, scene->getObject("crate_b")->getId());
        EXPECT_EQ(first + 3, scene->getObject("front_door")->getId());
        EXPECT_EQ(first + 4, scene->getObject("greeter")->getId());
        // visitor is an actor, not an object, so getObject misses it; its actor record holds an
        // entity only while the scene is loaded.
        EXPECT_FALSE(scene->getObject("visitor"));
        EXPECT_TRUE(data->actors.at("visitor")->entity);

        boost::shared_ptr<old_entities::Object> crate = scene->getObject("crate_a");
        EXPECT_EQ("crate_a", crate->getName());
        EXPECT_EQ(algebra::Vector3d(-1, 0.25f, 0), crate->getPosition());
        EXPECT_TRUE(scene->isObjectAtStart(crate));
        // A move of 0.001 on y already counts as leaving the start.
        crate->setPosition(algebra::Vector3d(-1, 0.251f, 0));
        EXPECT_FALSE(scene->isObjectAtStart(crate));
        crate->setPosition(algebra::Vector3d(-1, 0.25f, 0));
        crate->setOrientation(algebra::Quaternion(-1, 0, 0, 0)); // the same turn, other sign
        EXPECT_TRUE(scene->isObjectAtStart(crate));
        // A renamed object no longer matches its start record, even at the start pose.
        crate->setName("stray");
        EXPECT_FALSE(scene->isObjectAtStart(crate));

        // One 0.1 s tick of the entity handler makes the greeter's idle animation the current one.
        entities->handle(0.1f);
        EXPECT_EQ(scene->getObject("greeter")->getAnimation("idle"),
                  scene->getObject("greeter")->getAnimationHandler()->getCurrent());

        scene->unload();
        // A second unload must change nothing more.
        scene->unload();
        // The object taken before unloading is destroyed, not just dropped from the scene.
        EXPECT_TRUE(crate->isDestroyed());
        EXPECT_FALSE(scene->getObject("crate_a"));
        EXPECT_FALSE(data->actors.at("visitor")->entity);
        EXPECT_FALSE(sceneManager->isSkyBoxEnabled());
        EXPECT_EQ(Ogre::ColourValue::Black, sceneManager->getAmbientLight());
        EXPECT_EQ(lightsBefore, count("Light"));
        EXPECT_EQ(particlesBefore, count("ParticleSystem"));
        EXPECT_EQ(nodesBefore, sceneManager->getRootSceneNode()->numChildren());
        // No entity with a mask in 0 to 2000 may survive the unload.
        EXPECT_TRUE(entities->getObjectsWithMaskInRange(0, 2000)->empty());
    }
}

// q and -q are one turn: a drawer its scene stores with w -1 stands at start
// until something turns it, whichever sign the physics reads back.
TEST_F(SceneTest, AnObjectStoredWithANegativeWIsAtStartUntilTurned)
{
    boost::shared_ptr<scenes::Scene> scene = scenes::SceneFactory(engine->getSceneManager())
                                                 .create(build("scene turned { objects { object drawer { entry crate "
                                                               "quaternion orientation { w -1 x 0 y 0 z 0 } } } }"));
    boost::shared_ptr<old_entities::Object> drawer = scene->getObject("drawer");
    // Right after loading, the stored w -1 counts as at start.
    EXPECT_TRUE(scene->isObjectAtStart(drawer));
    // sqrt(0.5), about 0.7071, is the value of both nonzero components of a quarter-turn
    // quaternion.
    const float HALF = std::sqrt(0.5f);
    const struct
    {
        algebra::Quaternion orientation;
        bool atStart;
    } rows[] = {
        {algebra::Quaternion(-1, 0, 0, 0), true},
        {algebra::Quaternion(1, 0, 0, 0), true},                // as the physics reads it back
        {algebra::Quaternion(-HALF, 0, HALF, 0), false},        // a quarter turn about the vertical
        {algebra::Quaternion(HALF, 0, -HALF, 0), false},        // the same quarter turn, other sign
        {algebra::Quaternion(0.99999f, 0, 0.0045f, 0), false}, // half a degree
    };
    for (const auto& row : rows)
    {
        drawer->setOrientation(row.orientation);
        // W and Y are printed to tell the rows apart on failure.
        EXPECT_EQ(row.atStart, scene->isObjectAtStart(drawer))
            << row.orientation.getW() << " " << row.orientation.getY();
    }
    scene->unload();
}

TEST_F(SceneTest, DroppingALoadedSceneUnloadsIt)
{
    boost::shared_ptr<scenes::SceneData> data = showroom();
    boost::shared_ptr<old_entities::Object> door;
    {
        // The scene lives only in this block; releasing the last pointer to it unloads it.
        boost::shared_ptr<scenes::Scene> scene = scenes::SceneFactory(engine->getSceneManager()).create(data);
        door = scene->getObject("front_door");
        EXPECT_TRUE(door->isStatic()); // locked in its entry
    }
    // The object outlives the scene through this pointer but is destroyed, and the data's light
    // list is emptied.
    EXPECT_TRUE(door->isDestroyed());
    EXPECT_TRUE(data->lights.empty());
}

TEST_F(SceneTest, AnObjectWithoutAnEntryFailsTheBuild)
{
    // An object with no entry child fails while the data is built, before any Scene exists.
    EXPECT_EQ("Node \"object a\" don't have any child with type equal to entry!",
              errorOf([&] { build("scene broken { objects { object a { } } }"); }));
    EXPECT_THAT(errorOf([&] { build("scene broken { objects { object a { entry no_such_thing } } }"); }),
                testing::StartsWith(MISSING_ENTRY));
    // An unknown SoundSystem name fails the build even of an empty scene.
    EXPECT_EQ("Couldn't find a SoundSystem called Nowhere", errorOf([&] {
                  scenes::SceneBuilder(engine->getSceneManager(), "Default", "Nowhere")
                      .build(scriptTree("scene quiet { }")->children.front());
              }));
}

TEST_F(SceneTest, ALaterObjectOfTheSameNameReplacesTheEarlierOne)
{
    boost::shared_ptr<scenes::SceneData> data =
        build("scene twins { objects { object a { entry crate } object a { entry lamp initial_animation none } } "
              "actors { actor b { entry mannequin } } }");
    // Objects are keyed by name, so the second object a replaces the first along with its entry
    // and initial_animation.
    ASSERT_EQ(1u, data->objects.size());
    EXPECT_EQ(entities->getObjectData("lamp"), data->objects.at("a")->data);
    // initial_animation is kept as written, so "none" is stored as text.
    EXPECT_EQ("none", data->objects.at("a")->initialAnimation);
    EXPECT_EQ(entities->getActorData("mannequin"), data->actors.at("b")->data);
    EXPECT_FALSE(data->objects.at("a")->entity); // nothing lives before a Scene is made
}
