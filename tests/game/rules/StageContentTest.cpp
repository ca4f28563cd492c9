// The stages the game ships: each one loads from the generated data, holds
// what the rules need, can be walked by a survivor's capsule and is seen from
// its first spawn point. Each stage is loaded once, in a test of its own.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <boost/filesystem.hpp>
#include <boost/make_shared.hpp>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <gtest/gtest.h>
#include <Ogre.h>
#include <SFML/Audio/InputSoundFile.hpp>

#include "engine/media/deferred_shading/DeferredShadingSystem.h"
#include "engine/media/game_shading/TolvekMaterialGeneratorImpl.h"
#include "engine/media/game_shading/TolvekPassProperties.h"
#include "engine/media/graphics/GraphicsSystem.h"
#include "engine/world/core/Core.h"
#include "engine/world/old_entities/EntitySystem.h"
#include "engine/world/old_entities/Object.h"
#include "engine/world/physics/Conversions.h"
#include "engine/world/physics/KinematicCharacterController.h"
#include "engine/world/physics/PhysicsSystem.h"
#include "engine/world/scenes/Scene.h"
#include "game/rules/ItemData.h"
#include "game/rules/ItemDatabase.h"
#include "game/rules/Stage.h"
#include "game/rules/StageDatabase.h"
#include "game/rules/StageFixture.h"
#include "harness/RenderHarness.h"

namespace
{

namespace fs = boost::filesystem;

// One row per shipped stage: the name to load it by, the least number of scare traps its rules
// need, the battery threshold its data must hold, and whether the stage must report itself as
// Black Lake Woods.
struct ShippedStage
{
    const char* name;
    // Scare traps the Statue needs to ever leave trapper mode here.
    int traps;
    // A free object spawn point's battery draw must pass this.
    int batteryThreshold;
    bool blackLakeWoods;
};

// In the byte order of their file names, which gives their ids.
const ShippedStage STAGES[] = {{"Black_Lake_Asylum", 32, 80, false},
                               {"Black_Lake_Woods", 32, 75, true},
                               {"Bodom_Hotel", 32, 80, false},
                               {"Bright_Hotel", 32, 80, false},
                               {"Factory", 27, 70, false},
                               {"Hund_Hills_Asylum", 32, 80, false},
                               {"Pines_Grill_Restaurant", 32, 80, false},
                               {"Pog_Champ_Hotel", 54, 80, false},
                               {"Rose_Crimson_Hotel", 54, 90, false},
                               {"Serenity_Asylum", 32, 80, false},
                               {"Warehouse", 64, 80, false}};

// googletest prints parameters through this, so a failing row shows the stage's name.
void PrintTo(const ShippedStage& stage, std::ostream* out)
{
    *out << stage.name;
}

// A fixed seed makes the stage's random placement the same on every run.
const int SEED = 1234;
// Physics is stepped at 60 steps a second.
const float DT = 1.0f / 60;
// A survivor: a capsule 2.0 high standing on its centre, walking at 3 units/s.
const float RADIUS = 0.3f;
// With the floor at height 0, a standing capsule has its centre 1.0 up, which checkWalks expects
// within 0.05.
const float STANDING_HALF_HEIGHT = 1.0f;
const float STEP_HEIGHT = 0.35f;
const float WALK_SPEED = 3;
// Walking 3 units at 3 units/s takes 1 s; run is given 1.3 s, leaving 0.3 s of slack.
const float WALK_DISTANCE = 3;
const float FAR_CLIP = 25;

// The path is relative, so the pictures land in the run's working directory.
const char* const PICTURE_FOLDER = "stage_pictures";

// The entity masks that the checks count as scare traps and as exits.
const int TRAP_MASK = 500;
const int EXIT_MASK = 501;

std::string dataFolder()
{
    return harness::gameDataFolder();
}

// A survivor's capsule in the stage's world, removed again when it goes.
class Survivor
{
public:
    // Bullet's capsule height leaves out the two end caps, so 2 × (1.0 − 0.3) = 1.4 plus 2 × 0.3
    // gives the 2.0 high survivor. The controller is added to the physics system at once, so
    // physics updates move it.
    explicit Survivor(boost::shared_ptr<physics::PhysicsSystem> physics)
        : physics(physics),
          controller(boost::make_shared<physics::KinematicCharacterController>(
              physics->getWorld(), boost::make_shared<btCapsuleShape>(RADIUS, 2 * (STANDING_HALF_HEIGHT - RADIUS)),
              STEP_HEIGHT, 5, 19.6f, 44))
    {
        physics->addCharacter(controller);
    }

    // Removing the controller again leaves no capsule in the world after the check that made it.
    ~Survivor() { physics->removeCharacter(controller); }

    // Moves the ghost object without stepping physics; the velocity is zeroed so the next run
    // starts from rest.
    void place(const algebra::Vector3d& position)
    {
        controller->setWalkVelocity(algebra::Vector3d::ZERO);
        controller->getGhostObject()->getWorldTransform().setOrigin(physics::toBtVector3(position));
    }

    // Steps the whole physics system in DT steps until the time is reached, about 30 steps for 0.5
    // s, since the float sum of DT may land on either side of the limit. The velocity is zeroed
    // afterwards so a later place or run does not inherit it.
    void run(float seconds, const algebra::Vector3d& velocity = algebra::Vector3d::ZERO)
    {
        controller->setWalkVelocity(velocity);
        for (float time = 0; time < seconds; time += DT)
            physics->update(DT);
        controller->setWalkVelocity(algebra::Vector3d::ZERO);
    }

    // The ghost object's origin, which is the capsule's centre.
    algebra::Vector3d position() const
    {
        const btVector3 origin = controller->getGhostObject()->getWorldTransform().getOrigin();
        return algebra::Vector3d(origin.x(), origin.y(), origin.z());
    }

    bool onGround() const { return controller->onGround(); }

private:
    boost::shared_ptr<physics::PhysicsSystem> physics;
    boost::shared_ptr<physics::KinematicCharacterController> controller;
};

// Height is ignored, so walking over a step counts only the ground distance covered.
float horizontalDistance(const algebra::Vector3d& a, const algebra::Vector3d& b)
{
    return std::hypot(a.getX() - b.getX(), a.getZ() - b.getZ());
}

// The engine started on the generated game data alone.
class ContentFixture : public ::testing::Test
{
protected:
    // Only the generated game data's resources are added, so every check sees just that data.
    void SetUp() override
    {
        harness::prepareRenderer();
        engine->initialise("Ombrix", setup.folder(), dataFolder());
        engine->addResourceFolder(dataFolder() + core::Core::RESOURCES_FOLDER);
        engine->initialiseResourceGroups();
    }

    void TearDown() override { engine->shutdown(); }

    harness::SetupFolder setup;
    const boost::shared_ptr<core::Core> engine = core::Core::getInstance();
};

class StageContentTest : public ContentFixture, public ::testing::WithParamInterface<ShippedStage>
{
protected:
    // The data is kept beside the stage so checkRules can compare the parsed values with what the
    // built stage holds.
    void SetUp() override
    {
        ContentFixture::SetUp();
        data = fixtures::buildStageData(*engine, GetParam().name);
        stage = fixtures::createStage(*engine, data, SEED);
    }

    // The stage is cleared before all entity objects are destroyed; it may be null if SetUp failed
    // before creating it.
    void TearDown() override
    {
        if (stage)
            stage->clear();
        stage.reset();
        entities->destroyAllObjects();
        ContentFixture::TearDown();
    }

    // Copies the entity system's collection into a vector, so callers can take its size, test it
    // for emptiness and iterate it more than once.
    std::vector<boost::shared_ptr<old_entities::Object>> objectsWithMask(int mask) const
    {
        std::vector<boost::shared_ptr<old_entities::Object>> found;
        const auto objects = entities->getObjectsWithMask(mask);
        for (const auto& object : *objects)
            found.push_back(object);
        return found;
    }

    void checkRules();
    void checkWalks();
    void checkExits();
    void takePicture();

    const boost::shared_ptr<old_entities::EntitySystem> entities = old_entities::EntitySystem::getInstance();
    boost::shared_ptr<tolvek::StageData> data;
    boost::shared_ptr<tolvek::Stage> stage;
};

// Spawn points 0 to 6 must all exist, along with at least one exit and at least the row's count of
// traps.
void StageContentTest::checkRules()
{
    EXPECT_EQ(GetParam().name, stage->getName());
    EXPECT_EQ(GetParam().batteryThreshold, data->batteryThreshold);
    EXPECT_EQ(GetParam().blackLakeWoods, stage->isBlackLakeWoods());
    for (int index = 0; index <= 6; ++index)
        EXPECT_TRUE(stage->getScene()->getSpawnPoint(index)) << "spawn point " << index;
    EXPECT_FALSE(objectsWithMask(EXIT_MASK).empty());
    EXPECT_GE(int(objectsWithMask(TRAP_MASK).size()), GetParam().traps);

    // Each random object must name an object in the scene data, looked up by name.
    for (const auto& random : data->randomObjects)
        EXPECT_TRUE(data->scene->objects.count(random->object)) << random->object;
    for (const auto& locked : data->lockedObjects)
    {
        // A failed ASSERT returns only from checkRules, skipping the dereference below, and the
        // test still goes on to the other checks.
        ASSERT_TRUE(stage->getScene()->getObject(locked->object)) << locked->object;
        const boost::shared_ptr<old_entities::Object> object = stage->getScene()->getObject(locked->object);
        EXPECT_TRUE(object->isStatic()) << locked->object;
        // A massless object could not become dynamic once unlocked.
        EXPECT_TRUE(!object->isMassless()) << locked->object << " could never be unlocked";
        // Its key lies somewhere: a group of its own placed it.
        EXPECT_EQ(1u, objectsWithMask(locked->unlockerMask).size()) << "the key of " << locked->object;
    }
    // Every object with a mask from 1000 to 1999 is taken as a door or drawer here.
    const auto doorsAndDrawers = entities->getObjectsWithMaskInRange(1000, 1999);
    for (const auto& door : *doorsAndDrawers)
        EXPECT_TRUE(!door->isMassless()) << door->getName() << " needs mass to swing or slide";
}

// From each of the spawn points 0 to 4 the capsule stands on the floor and
// walks three units the way the spawn point faces.
void StageContentTest::checkWalks()
{
    // One capsule is reused for every spawn point and placed anew each time.
    Survivor survivor(engine->getPhysicsSystem());
    for (int index = 0; index <= 4; ++index)
    {
        SCOPED_TRACE("spawn point " + std::to_string(index));
        const boost::shared_ptr<scenes::SpawnPoint> spawn = stage->getScene()->getSpawnPoint(index);
        ASSERT_TRUE(spawn);
        survivor.place(spawn->getPosition());
        // Half a second lets the capsule settle onto the floor before its ground contact and
        // height are checked.
        survivor.run(0.5f);
        EXPECT_TRUE(survivor.onGround());
        EXPECT_NEAR(STANDING_HALF_HEIGHT, survivor.position().getY(), 0.05f);

        const algebra::Vector3d start = survivor.position();
        // The spawn point's orientation turns local +z into the way it faces, scaled to walking
        // speed.
        const algebra::Vector3d ahead = spawn->getOrientation() * algebra::Vector3d(0, 0, WALK_SPEED);
        survivor.run(WALK_DISTANCE / WALK_SPEED + 0.3f, ahead);
        // Reaching 3 units horizontally shows that nothing blocks the first steps, and the height
        // check after it shows the floor stayed at the same level.
        EXPECT_GE(horizontalDistance(start, survivor.position()), WALK_DISTANCE);
        EXPECT_NEAR(STANDING_HALF_HEIGHT, survivor.position().getY(), 0.05f);
    }
}

// A survivor standing in an exit has its centre strictly inside the exit
// body's box, taken at the identity in the exit's own frame.
void StageContentTest::checkExits()
{
    Survivor survivor(engine->getPhysicsSystem());
    for (const auto& exit : objectsWithMask(EXIT_MASK))
    {
        SCOPED_TRACE(exit->getName());
        ASSERT_TRUE(exit->getCollisionShape());
        // The capsule is placed at standing height plus 0.02 above the exit's origin, so it
        // settles onto the floor instead of starting inside it.
        survivor.place(exit->getPosition() + algebra::Vector3d(0, STANDING_HALF_HEIGHT + 0.02f, 0));
        survivor.run(0.5f);
        EXPECT_TRUE(survivor.onGround());

        btVector3 low, high;
        // The box taken at the identity is the shape's own bounds; the survivor's offset is turned
        // into that frame by the conjugate of the exit's orientation, which is the inverse for a
        // unit quaternion.
        btTransform identity;
        identity.setIdentity();
        exit->getCollisionShape()->getAabb(identity, low, high);
        const algebra::Vector3d local =
            algebra::conjugate(exit->getOrientation()) * (survivor.position() - exit->getPosition());
        const btVector3 centre = physics::toBtVector3(local);
        for (int axis = 0; axis < 3; ++axis)
        {
            // The test is strict on both sides on every axis, so a centre lying on a face of the
            // box fails.
            EXPECT_LT(low[axis], centre[axis]) << "axis " << axis;
            EXPECT_GT(high[axis], centre[axis]) << "axis " << axis;
        }
    }
}

// The view from spawn point 0 at eye height through the game's deferred
// chain, kept beside the test results; some of it must be lit.
void StageContentTest::takePicture()
{
    graphics::GraphicsSystem& graphics = *engine->getGraphicsSystem();
    // The deferred chain lives until the function returns, so it covers the render below.
    deferred_shading::DeferredShadingSystem deferred(
        graphics.getCamera()->getViewport(), boost::make_shared<tolvek_deferred_shading::TolvekMaterialGeneratorImpl>(),
        boost::make_shared<tolvek_deferred_shading::TolvekPassPropertiesFactory>());
    Ogre::Camera* camera = graphics.getCamera();
    camera->setNearClipDistance(0.05f);
    camera->setFarClipDistance(FAR_CLIP);
    const boost::shared_ptr<scenes::SpawnPoint> spawn = stage->getScene()->getSpawnPoint(0);
    // The eye sits 0.7 above the spawn point, and a look target one unit ahead and 0.1 lower tilts
    // the view slightly down.
    const algebra::Vector3d eye = spawn->getPosition() + algebra::Vector3d(0, 0.7f, 0);
    const algebra::Vector3d ahead = spawn->getOrientation() * algebra::Vector3d(0, 0, 1);
    Ogre::SceneManager* scene = engine->getSceneManager();
    Ogre::SceneNode* node = scene->getRootSceneNode()->createChildSceneNode();
    // If the camera already hangs on a node, that node is moved instead of the new one and the
    // camera stays attached to it; the new node is destroyed either way.
    const bool attached = camera->isAttached();
    if (!attached)
        node->attachObject(camera);
    Ogre::SceneNode* eyeNode = camera->getParentSceneNode();
    eyeNode->setPosition(eye.getX(), eye.getY(), eye.getZ());
    eyeNode->lookAt(Ogre::Vector3(eye.getX() + ahead.getX(), eye.getY() - 0.1f, eye.getZ() + ahead.getZ()),
                    Ogre::Node::TS_WORLD);

    fs::create_directories(PICTURE_FOLDER);
    const std::string file = std::string(PICTURE_FOLDER) + "/" + GetParam().name + ".png";
    // The frame is rendered, written as a PNG and read back, and more than a tenth of its pixels
    // must count as lit; for 800 × 600 that is more than 48 000.
    graphics.renderOneFrame();
    harness::writeWindowToPng(graphics.getRenderWindow(), file);
    const Ogre::Image picture = harness::loadPng(file);
    EXPECT_GT(harness::countLitPixels(picture), picture.getWidth() * picture.getHeight() / 10) << file;
    if (!attached)
        node->detachObject(camera);
    scene->destroySceneNode(node);
}

} // namespace

TEST_P(StageContentTest, HoldsWhatTheRulesNeedIsWalkableAndIsSeen)
{
    // A failed ASSERT inside one check returns from that check only, so the later checks still run
    // on the same stage.
    checkRules();
    checkWalks();
    checkExits();
    takePicture();
}

// The stage names hold only letters and underscores, which googletest accepts in test names.
INSTANTIATE_TEST_SUITE_P(Shipped, StageContentTest, ::testing::ValuesIn(STAGES),
                         [](const ::testing::TestParamInfo<ShippedStage>& info) { return info.param.name; });

// The database's count must equal the number of STAGES rows, and each id's file-name form must
// match the row at that index; each id also needs its selection picture and each name its loading
// picture.
TEST(StageContent, EveryStageHasItsIdItsPicturesAndNoOther)
{
    const tolvek::StageDatabase database(dataFolder() + "/Resources/Stages");
    // An ASSERT here keeps the loop from indexing past the end of STAGES.
    ASSERT_EQ(int(sizeof(STAGES) / sizeof(STAGES[0])), database.getStageCount());
    for (int id = 0; id < database.getStageCount(); ++id)
    {
        const std::string fileName = tolvek::StageDatabase::fileNameForm(database.getStageName(id));
        EXPECT_EQ(STAGES[id].name, fileName);
        EXPECT_TRUE(fs::is_regular_file(dataFolder() + "/GUI/stage_" + std::to_string(id) + ".png")) << id;
        EXPECT_TRUE(fs::is_regular_file(dataFolder() + "/GUI/loading_" + fileName + ".jpg")) << fileName;
    }
}

using ItemContentTest = ContentFixture;

// The item table loads its pick-up sounds from the data and names icons that
// are there; objects play their sounds positionally, which needs mono.
TEST_F(ItemContentTest, TheItemsIconsAndEverySoundOfTheStagesAreThere)
{
    tolvek::ItemDatabase items;
    ASSERT_NO_THROW(items.load());
    // Item ids 0 to 183 must each name an icon file in the GUI folder.
    for (int id = 0; id <= 183; ++id)
    {
        const std::string icon = items.getItem(id)->getIcon();
        EXPECT_TRUE(fs::is_regular_file(dataFolder() + "/GUI/" + icon)) << icon;
    }

    const fs::path sounds = dataFolder() + "/Resources/Sounds";
    int checked = 0;
    // Every .ogg file under the sound folder, at any depth, is opened; other files are skipped.
    for (const auto& entry : fs::recursive_directory_iterator(sounds))
    {
        if (entry.path().extension() != ".ogg")
            continue;
        sf::InputSoundFile file;
        ASSERT_TRUE(file.openFromFile(entry.path().string())) << entry.path();
        EXPECT_EQ(1u, file.getChannelCount()) << entry.path();
        EXPECT_GT(file.getSampleCount(), 0u) << entry.path();
        ++checked;
    }
    // At least three files must have been checked, so an empty or wrong folder does not pass.
    EXPECT_GE(checked, 3);
}
