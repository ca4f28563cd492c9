/*
 * Builds a spotlight from a light entry. It reads the same shadow, colour, position and
 * attenuation values as a point light, plus a direction and the cone. The script gives the cone's
 * angles in degrees, and readSpotRange converts them to radians for the renderer.
 */
#include "engine/media/graphics/SpotlightBuilder.h"

#include <OgreLight.h>
#include <OgreSceneManager.h>

#include "engine/core/parser/Node.h"

namespace graphics
{

Ogre::Light* SpotlightBuilder::build(boost::shared_ptr<parser::Node> node)
{
    Ogre::Light* light = sceneManager->createLight();
    light->setType(Ogre::Light::LT_SPOTLIGHT);
    readCastsShadows(light, node);
    readColours(light, node);
    readPosition(light, node);
    readDirection(light, node);
    readAttenuation(light, node);
    readSpotRange(light, node);
    return light;
}

void SpotlightBuilder::readSpotRange(Ogre::Light* light, boost::shared_ptr<parser::Node> node)
{
    const float inner = node->getFloatChild("inner_angle", 0);
    // For example, an outer angle of 30 degrees becomes 30 × fDeg2Rad, about 0.524 radians; an
    // inner angle of 0 leaves no fully lit core.
    const float outer = node->getFloatChild("outer_angle", 30);
    light->setSpotlightRange(Ogre::Radian(inner * Ogre::Math::fDeg2Rad), Ogre::Radian(outer * Ogre::Math::fDeg2Rad),
                             node->getFloatChild("falloff", 1));
}

} // namespace graphics
