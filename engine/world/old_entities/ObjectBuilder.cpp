/*
 * Turns parsed "object" script nodes into ObjectData records and caches each record by the node's
 * value, so a name is parsed only once. build checks the node type and looks in the cache. On a
 * miss, parse reads the template entity and the plain settings, hands the rigid body to parseBody,
 * then reads animations and light nodes. parseBody picks the triangle-mesh builder, the compound
 * builder or a convex builder from the factory by the shape's value. If any step after the
 * template entity is read throws, the template entity is dropped before the error goes on.
 */
#include "engine/world/old_entities/ObjectBuilder.h"

#include <stdexcept>

#include "engine/core/parser/Node.h"
#include "engine/world/animations/AnimationBuilder.h"
#include "engine/world/core/TriangleMeshShapeBuilder.h"
#include "engine/world/old_entities/EntityDataReader.h"
#include "engine/world/physics/CompoundShapeBuilder.h"
#include "engine/world/physics/ConvexShapeBuilderFactory.h"

namespace old_entities
{

namespace
{

const char* const WRONG_OBJECT_TYPE = "Object script entries must have type equal to \"object\"!";
const char* const WRONG_OBJECT_SHAPE =
    "Object script's shape entry must be one of the following: box/capsule/cone/cylinder/sphere/compound/"
    "triangle_mesh.";

} // namespace

ObjectBuilder::ObjectBuilder(Ogre::SceneManager* sceneManager,
                             boost::shared_ptr<physics::BulletTriangleMeshFactory> meshFactory)
    : sceneManager(sceneManager),
      triangleMeshShapeBuilder(new core::TriangleMeshShapeBuilder(sceneManager, meshFactory)),
      compoundShapeBuilder(new physics::CompoundShapeBuilder()), animationBuilder(new animations::AnimationBuilder())
{
}

ObjectBuilder::~ObjectBuilder() = default;

boost::shared_ptr<ObjectData> ObjectBuilder::build(boost::shared_ptr<parser::Node> node)
{
    if (node->getType() != "object")
        throw std::runtime_error(WRONG_OBJECT_TYPE);
    // operator[] inserts an empty slot for a new name. If parse throws, that slot stays empty, so
    // a later build of the same name parses again instead of returning null.
    boost::shared_ptr<ObjectData>& slot = cache[node->getValue()];
    if (!slot)
        slot = parse(node);
    return slot;
}

boost::shared_ptr<ObjectData> ObjectBuilder::parse(boost::shared_ptr<parser::Node> node)
{
    boost::shared_ptr<ObjectData> data(new ObjectData());
    data->name = node->getValue();
    // This call sits outside the try, so if it fails there is nothing to drop. Every later
    // failure, including the triangle mesh built from data.templateEntity, is undone by the catch.
    EntityDataReader::readTemplateEntity(sceneManager, *node, *data);
    try
    {
        data->meshScale = node->getFloatChild("mesh_scale", 1);
        data->mask = node->getIntChild("mask", 0);
        data->castsShadows = node->getBoolChild("casts_shadows", true);
        data->collisionSoundEffect = node->getStringChild("collision_sound_effect", "none");
        data->unlockSoundEffect = node->getStringChild("unlock_sound_effect", "none");
        data->locked = node->getBoolChild("locked", false);
        parseBody(*node, *data);
        EntityDataReader::readAnimations(*animationBuilder, *node, *data);
        if (boost::shared_ptr<parser::Node> lights = node->getChild("lights", false))
        {
            for (const boost::shared_ptr<parser::Node>& light : lights->getChildren())
                data->lightNodes.add(light);
        }
    }
    catch (...)
    {
        EntityDataReader::dropTemplateEntity(sceneManager, *data);
        throw;
    }
    return data;
}

void ObjectBuilder::parseBody(const parser::Node& node, ObjectData& data)
{
    const boost::shared_ptr<parser::Node> shape = node.getChild("shape", true);
    const std::string kind = shape->getValue();
    // A shape of "none" leaves hasBody false, mass 0 and shape empty, and is_kinematic and mass
    // are never read.
    if (kind == "none")
        return;
    data.hasBody = true;
    data.isKinematic = node.getBoolChild("is_kinematic", false);
    data.mass = node.getFloatChild("mass", 0);
    if (kind == "triangle_mesh")
    {
        data.shape = triangleMeshShapeBuilder->build(shape, data.templateEntity, data.meshScale);
        return;
    }
    if (kind == "compound")
    {
        data.shape = compoundShapeBuilder->build(shape);
        return;
    }
    // Any other kind goes to the convex factory. An unknown kind gets no builder and throws.
    boost::shared_ptr<physics::ConvexShapeBuilder> builder = physics::ConvexShapeBuilderFactory().create(kind);
    if (!builder)
        throw std::runtime_error(WRONG_OBJECT_SHAPE);
    data.shape = builder->build(shape);
}

} // namespace old_entities
