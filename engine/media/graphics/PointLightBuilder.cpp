/*
 * Builds a point light from a light entry: it creates the light, sets the point type, then reads
 * shadows, colours, position and attenuation through the shared readers.
 */
#include "engine/media/graphics/PointLightBuilder.h"

#include <OgreLight.h>
#include <OgreSceneManager.h>

namespace graphics
{

Ogre::Light* PointLightBuilder::build(boost::shared_ptr<parser::Node> node)
{
    Ogre::Light* light = sceneManager->createLight();
    light->setType(Ogre::Light::LT_POINT);
    readCastsShadows(light, node);
    readColours(light, node);
    readPosition(light, node);
    readAttenuation(light, node);
    return light;
}

} // namespace graphics
