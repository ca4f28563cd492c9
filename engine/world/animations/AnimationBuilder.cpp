/*
 * Turns a parsed "animation" node into AnimationData. The node's value is the name, and each child
 * that is absent takes the default given here, the clip name defaulting to the entry's name.
 */
#include "engine/world/animations/AnimationBuilder.h"

#include <stdexcept>

#include "engine/core/parser/Node.h"

namespace animations
{

namespace
{

const char* const WRONG_ANIMATION_TYPE = "Animation script entries must have type equal to \"animation\"!";

} // namespace

boost::shared_ptr<AnimationData> AnimationBuilder::build(boost::shared_ptr<parser::Node> node)
{
    // Any other node type throws std::runtime_error before a field is read.
    if (node->getType() != "animation")
        throw std::runtime_error(WRONG_ANIMATION_TYPE);
    boost::shared_ptr<AnimationData> data(new AnimationData());
    data->name = node->getValue();
    data->clipName = node->getStringChild("clip_name", data->name);
    data->skeleton = node->getStringChild("skeleton", "self");
    data->soundEffect = node->getStringChild("sound_effect", "none");
    data->morphingTime = node->getFloatChild("morphing_time", 0);
    data->repeat = node->getBoolChild("repeat", false);
    data->interrupt = node->getBoolChild("interrupt", true);
    return data;
}

} // namespace animations
