/*
 * Turns a parsed "light" script entry into a renderer light. It checks that the entry's kind is
 * "light", reads its required "type" child, and hands the entry to the point, directional or
 * spotlight builder of that name. Any other kind or type throws std::runtime_error.
 */
#include "engine/media/graphics/LightBuilder.h"

#include <stdexcept>
#include <string>

#include "engine/core/parser/Node.h"

namespace graphics
{

LightBuilder::LightBuilder(Ogre::SceneManager* sceneManager)
    : PointLightBuilder(sceneManager), DirectionalLightBuilder(sceneManager), SpotlightBuilder(sceneManager)
{
}

Ogre::Light* LightBuilder::build(boost::shared_ptr<parser::Node> node)
{
    if (node->getType() != "light")
        throw std::runtime_error("Light script entries must have type equal to \"light\"!");
    const std::string type = node->getChild("type", true)->getValue();
    // Qualified calls run each base builder's own build without virtual dispatch, so they never
    // come back into this override; the constructor gave all three bases the same scene manager.
    if (type == "point")
        return PointLightBuilder::build(node);
    if (type == "directional")
        return DirectionalLightBuilder::build(node);
    if (type == "spotlight")
        return SpotlightBuilder::build(node);
    throw std::runtime_error("Light script entries' type must be \"point\", \"directional\" or \"spotlight\"!");
}

} // namespace graphics
