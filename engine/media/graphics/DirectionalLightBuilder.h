/*
 * Declares the builder for directional lights, which shares the scene manager and reading steps of
 * BaseLightBuilder.
 */
#pragma once

#include "engine/media/graphics/BaseLightBuilder.h"

namespace graphics
{

class DirectionalLightBuilder : public BaseLightBuilder
{
public:
    explicit DirectionalLightBuilder(Ogre::SceneManager* sceneManager) : BaseLightBuilder(sceneManager) {}

    Ogre::Light* build(boost::shared_ptr<parser::Node> node) override;
};

} // namespace graphics
