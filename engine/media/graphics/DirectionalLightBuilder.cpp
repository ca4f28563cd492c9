/*
 * Builds a directional light: shadow flag, colours and direction only, since position and
 * attenuation do not apply to this kind.
 */
#include "engine/media/graphics/DirectionalLightBuilder.h"

#include <OgreLight.h>
#include <OgreSceneManager.h>

namespace graphics
{

Ogre::Light* DirectionalLightBuilder::build(boost::shared_ptr<parser::Node> node)
{
    Ogre::Light* light = sceneManager->createLight();
    light->setType(Ogre::Light::LT_DIRECTIONAL);
    readCastsShadows(light, node);
    readColours(light, node);
    readDirection(light, node);
    return light;
}

} // namespace graphics
