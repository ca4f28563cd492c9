#pragma once

#include "engine/media/graphics/DirectionalLightBuilder.h"
#include "engine/media/graphics/PointLightBuilder.h"
#include "engine/media/graphics/SpotlightBuilder.h"

namespace graphics
{

// Makes a light of whichever kind a "light" entry's "type" names: "point",
// "directional" or "spotlight".
class LightBuilder : public PointLightBuilder, public DirectionalLightBuilder, public SpotlightBuilder
{
public:
    explicit LightBuilder(Ogre::SceneManager* sceneManager);

    Ogre::Light* build(boost::shared_ptr<parser::Node> node) override;
};

} // namespace graphics
