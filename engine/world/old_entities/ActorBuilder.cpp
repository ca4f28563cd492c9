/*
 * Turns "actor" parser entries into ActorData, parsing each value once and handing later callers
 * the cached record. parse reads the template entity first, then the numbers, the shape and the
 * animations. If any of these throw, the template entity is dropped and the error rethrown.
 */
#include "engine/world/old_entities/ActorBuilder.h"

#include <stdexcept>

#include "engine/core/parser/Node.h"
#include "engine/world/animations/AnimationBuilder.h"
#include "engine/world/old_entities/EntityDataReader.h"
#include "engine/world/physics/ConvexShapeBuilderFactory.h"

namespace old_entities
{

namespace
{

const char* const WRONG_ACTOR_TYPE = "Actor script entries must have type equal to \"actor\"!";
const char* const WRONG_ACTOR_SHAPE =
    "Actor script's shape entry must be one of the following: box, capsule, cone, cylinder, sphere.";

} // namespace

ActorBuilder::ActorBuilder(Ogre::SceneManager* sceneManager)
    : sceneManager(sceneManager), animationBuilder(new animations::AnimationBuilder())
{
}

ActorBuilder::~ActorBuilder() = default;

boost::shared_ptr<ActorData> ActorBuilder::build(boost::shared_ptr<parser::Node> node)
{
    if (node->getType() != "actor")
        throw std::runtime_error(WRONG_ACTOR_TYPE);
    // operator[] adds an empty slot for an unseen name; if parse throws, the slot stays empty and
    // the next build parses again.
    boost::shared_ptr<ActorData>& slot = cache[node->getValue()];
    if (!slot)
        slot = parse(node);
    return slot;
}

boost::shared_ptr<ActorData> ActorBuilder::parse(boost::shared_ptr<parser::Node> node)
{
    boost::shared_ptr<ActorData> data(new ActorData());
    data->name = node->getValue();
    EntityDataReader::readTemplateEntity(sceneManager, *node, *data);
    try
    {
        // Missing children fall back to defaults: step height and jump speed 0, mesh scale 1, mask
        // 0.
        data->stepHeight = node->getFloatChild("step_height", 0);
        data->jumpSpeed = node->getFloatChild("jump_speed", 0);
        data->meshScale = node->getFloatChild("mesh_scale", 1);
        data->mask = node->getIntChild("mask", 0);
        const boost::shared_ptr<parser::Node> shape = node->getChild("shape", true);
        boost::shared_ptr<physics::ConvexShapeBuilder> builder =
            physics::ConvexShapeBuilderFactory().create(shape->getValue());
        // The factory gives null for a shape name it does not know.
        if (!builder)
            throw std::runtime_error(WRONG_ACTOR_SHAPE);
        data->shape = builder->build(shape);
        EntityDataReader::readAnimations(*animationBuilder, *node, *data);
    }
    catch (...)
    {
        EntityDataReader::dropTemplateEntity(sceneManager, *data);
        throw;
    }
    return data;
}

} // namespace old_entities
