#pragma once

#include "engine/media/graphics/BaseLightBuilder.h"

namespace graphics
{

class SpotlightBuilder : public BaseLightBuilder
{
public:
    explicit SpotlightBuilder(Ogre::SceneManager* sceneManager) : BaseLightBuilder(sceneManager) {}

    Ogre::Light* build(boost::shared_ptr<parser::Node> node) override;

protected:
    // Inner and outer angles in degrees (0 and 30) and the falloff (1).
    void readSpotRange(Ogre::Light* light, boost::shared_ptr<parser::Node> node);
};

} // namespace graphics
