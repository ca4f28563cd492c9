/*
 * Holds the reading steps that the light builders share: each sets one group of light fields from
 * named children of a "light" node, with fixed defaults for absent numbers and flags. Subclasses
 * call the ones their kind of light needs.
 */
#include "engine/media/graphics/BaseLightBuilder.h"

#include <OgreLight.h>

#include "engine/core/algebra/QuaternionBuilder.h"
#include "engine/core/algebra/Vector3dBuilder.h"
#include "engine/core/parser/Node.h"
#include "engine/media/graphics/ColorBuilder.h"

namespace graphics
{

namespace
{

// Copies the three components one for one.
Ogre::Vector3 toOgre(const algebra::Vector3d& vector)
{
    return Ogre::Vector3(vector.getX(), vector.getY(), vector.getZ());
}

} // namespace

void BaseLightBuilder::readCastsShadows(Ogre::Light* light, boost::shared_ptr<parser::Node> node)
{
    light->setCastShadows(node->getBoolChild("casts_shadows", false));
}

void BaseLightBuilder::readColours(Ogre::Light* light, boost::shared_ptr<parser::Node> node)
{
    ColorBuilder colours;
    // "light_color" wins: when present, "diffuse_color" and "specular_color" are not read.
    if (boost::shared_ptr<parser::Node> both = node->getChildByTypeOrValue("light_color", false))
    {
        const Ogre::ColourValue colour = colours.build(both);
        light->setDiffuseColour(colour);
        light->setSpecularColour(colour);
        return;
    }
    // ColorBuilder turns an empty node into opaque black.
    light->setDiffuseColour(colours.build(node->getChildByTypeOrValue("diffuse_color", false)));
    light->setSpecularColour(colours.build(node->getChildByTypeOrValue("specular_color", false)));
}

void BaseLightBuilder::readPosition(Ogre::Light* light, boost::shared_ptr<parser::Node> node)
{
    light->setPosition(toOgre(algebra::Vector3dBuilder().build(node->getChildByTypeOrValue("position", false))));
}

void BaseLightBuilder::readDirection(Ogre::Light* light, boost::shared_ptr<parser::Node> node)
{
    if (boost::shared_ptr<parser::Node> orientation = node->getChildByTypeOrValue("orientation", false))
    {
        const algebra::Quaternion turn = algebra::QuaternionBuilder().build(orientation);
        // The identity orientation gives a light shining straight down, (0, -1, 0).
        light->setDirection(toOgre(turn * algebra::Vector3d(0, -1, 0)));
        return;
    }
    light->setDirection(toOgre(algebra::Vector3dBuilder().build(node->getChildByTypeOrValue("direction", false))));
}

void BaseLightBuilder::readAttenuation(Ogre::Light* light, boost::shared_ptr<parser::Node> node)
{
    // Defaults are range 1000, constant factor 1, linear and quadratic 0: full strength up to the
    // range with no falloff.
    light->setAttenuation(node->getFloatChild("attenuation_range", 1000), node->getFloatChild("attenuation_constant", 1),
                          node->getFloatChild("attenuation_linear", 0), node->getFloatChild("attenuation_quadratic", 0));
}

} // namespace graphics
