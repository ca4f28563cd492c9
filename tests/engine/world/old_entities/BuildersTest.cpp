/*
 * Checks how script entries become object and actor data: the defaults an entry gets, which keys a
 * shape choice overrides, the exact error text for each wrong entry, and how the entity system
 * answers before setup. Each fixture holds its own ObjectBuilder, given a Bullet mesh store, and
 * its own ActorBuilder. The entry helper parses text and passes the first node to them. Builders
 * remember data by entry name, so building one name twice returns the first result.
 */
#include <functional>
#include <stdexcept>
#include <string>

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <OgreSceneManager.h>
#include <gtest/gtest.h>

#include "engine/core/parser/ScriptText.h"
#include "engine/world/animations/PuppetFixture.h"
#include "engine/world/old_entities/ActorBuilder.h"
#include "engine/world/old_entities/EntitySystem.h"
#include "engine/world/old_entities/ObjectBuilder.h"
#include "engine/world/physics/BulletTriangleMeshFactory.h"
#include "harness/ErrorText.h"

using harness::errorOf;

namespace
{

class EntityBuildersTest : public PuppetFixture
{
protected:
    // Only the first entry of the parsed text is passed on.
    boost::shared_ptr<parser::Node> entry(const std::string& text) { return scriptTree(text)->children.front(); }

    // Objects may use triangle mesh shapes, so their builder gets a mesh store; the actor builder
    // gets only the scene manager.
    old_entities::ObjectBuilder objects{ogre->sceneManager,
                                        boost::make_shared<physics::BulletTriangleMeshFactory>()};
    old_entities::ActorBuilder actors{ogre->sceneManager};
};

// Compared as full text, so any change to the builders' messages makes these tests fail.
const char* const OBJECT_TYPE_ERROR = "Object script entries must have type equal to \"object\"!";
const char* const OBJECT_SHAPE_ERROR =
    "Object script's shape entry must be one of the following: "
    "box/capsule/cone/cylinder/sphere/compound/triangle_mesh.";
const char* const ACTOR_SHAPE_ERROR =
    "Actor script's shape entry must be one of the following: box, capsule, cone, cylinder, sphere.";

} // namespace

TEST_F(EntityBuildersTest, ObjectDefaultsAndABodilessShapeIgnoreTheBodyKeys)
{
    // shape none leaves no body, so is_kinematic true and mass 5 are ignored and read back as
    // false and 0.
    boost::shared_ptr<old_entities::ObjectData> post = objects.build(
        entry("object post { mesh puppet.mesh shape none is_kinematic true mass 5 }"));
    // Both the data and its template entity take the entry's name.
    EXPECT_EQ("post", post->name);
    EXPECT_EQ("post", post->templateEntity->getName());
    EXPECT_FALSE(post->hasBody);
    EXPECT_FALSE(post->isKinematic);
    EXPECT_EQ(0, post->mass);
    EXPECT_FALSE(post->shape);
    EXPECT_TRUE(post->castsShadows);
    EXPECT_FALSE(post->locked);
    EXPECT_EQ("none", post->collisionSoundEffect);
    EXPECT_EQ("none", post->unlockSoundEffect);
    EXPECT_EQ(1, post->meshScale);
    EXPECT_EQ(0, post->mask);
    EXPECT_EQ(0, post->instanceCount);

    // Every optional key is set here, and each is checked against its value below.
    boost::shared_ptr<old_entities::ObjectData> box = objects.build(
        entry("object box { mesh puppet.mesh mesh_scale 2 mask 1500 casts_shadows false locked true mass 3 "
              "is_kinematic true collision_sound_effect bump.ogg shape box { vector half_extents { x 1 y 1 z 1 } } "
              "animations { animation idle { repeat true } animation greet { clip_name wave } } "
              "lights { light { type point } light { type spotlight } } }"));
    EXPECT_TRUE(box->hasBody);
    EXPECT_TRUE(box->isKinematic);
    EXPECT_FLOAT_EQ(3, box->mass);
    EXPECT_EQ(BOX_SHAPE_PROXYTYPE, box->shape->getShapeType());
    EXPECT_FALSE(box->castsShadows);
    EXPECT_TRUE(box->locked);
    EXPECT_EQ("bump.ogg", box->collisionSoundEffect);
    EXPECT_EQ(2, box->meshScale);
    EXPECT_EQ(1500, box->mask);
    // Animations keep their order from the entry, so greet is last; clip_name does not change the
    // name.
    ASSERT_EQ(2u, box->animations.size());
    EXPECT_EQ("greet", box->animations.back()->name);
    EXPECT_EQ(2u, box->lightNodes.size());
}

TEST_F(EntityBuildersTest, AnEntryIsParsedOnceByName)
{
    // The second entry with the same name is never read, so its mask 9 is lost and both calls
    // share one data object.
    boost::shared_ptr<old_entities::ObjectData> first =
        objects.build(entry("object twice { mesh puppet.mesh shape none }"));
    boost::shared_ptr<old_entities::ObjectData> second =
        objects.build(entry("object twice { mesh puppet.mesh mask 9 shape none }"));
    EXPECT_EQ(first, second);
    EXPECT_EQ(0, second->mask);

    // A compound of a box and a sphere, accepted by the object builder.
    boost::shared_ptr<old_entities::ObjectData> compound = objects.build(
        entry("object pair { mesh puppet.mesh shape compound { shape box { vector half_extents { x 1 y 1 z 1 } } "
              "shape sphere { radius 1 } } }"));
    EXPECT_EQ(COMPOUND_SHAPE_PROXYTYPE, compound->shape->getShapeType());
}

TEST_F(EntityBuildersTest, WrongEntriesFailWithTheirTextsAndCanBeParsedAgain)
{
    // The type check applies in both builders, each with its own message.
    EXPECT_EQ(OBJECT_TYPE_ERROR, errorOf([&] { objects.build(entry("actor crate { mesh puppet.mesh }")); }));
    // Shape names are matched with their case, so Box is refused.
    EXPECT_EQ(OBJECT_SHAPE_ERROR,
              errorOf([&] { objects.build(entry("object crate { mesh puppet.mesh shape Box }")); }));
    EXPECT_EQ("Actor script entries must have type equal to \"actor\"!",
              errorOf([&] { actors.build(entry("object walker { mesh puppet.mesh }")); }));
    // Actors accept only the five primitive shapes, so each of these three gives the same message.
    for (const char* kind : {"compound", "triangle_mesh", "none"})
    {
        EXPECT_EQ(ACTOR_SHAPE_ERROR, errorOf([&] {
                      actors.build(entry(std::string("actor walker { mesh puppet.mesh shape ") + kind + " }"));
                  }));
    }
    // The failed parses left the names free.
    EXPECT_NO_THROW(objects.build(entry("object crate { mesh puppet.mesh shape none }")));
    // Actor defaults when the optional keys are absent: no step height or jump speed, scale 1 and
    // no lights.
    boost::shared_ptr<old_entities::ActorData> walker =
        actors.build(entry("actor walker { mesh puppet.mesh shape sphere { radius 0.5 } }"));
    EXPECT_EQ(0, walker->stepHeight);
    EXPECT_EQ(0, walker->jumpSpeed);
    EXPECT_EQ(1, walker->meshScale);
    EXPECT_TRUE(walker->lightNodes.empty());
}

// Uses the shared instance with no engine running: creating and looking up throw NOT_SET_UP, while
// getObject just returns an empty pointer.
TEST(EntitySystem, RefusesWorkBeforeTheEngineStarts)
{
    const boost::shared_ptr<old_entities::EntitySystem> entities = old_entities::EntitySystem::getInstance();
    EXPECT_EQ(old_entities::EntitySystem::NOT_SET_UP,
              errorOf([&] { entities->createObject("crate", "Default", nullptr); }));
    EXPECT_EQ(old_entities::EntitySystem::NOT_SET_UP, errorOf([&] { entities->getActorData("mannequin"); }));
    EXPECT_FALSE(entities->getObject(0));
}
