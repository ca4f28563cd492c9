#pragma once

#include <boost/shared_ptr.hpp>

namespace Ogre
{
class Light;
class SceneManager;
} // namespace Ogre

namespace parser
{
class Node;
}

namespace graphics
{

// Makes a light of one kind from a "light" entry, with the reading steps the
// kinds share. The light is new and unattached; the caller owns its fate.
class BaseLightBuilder
{
public:
    explicit BaseLightBuilder(Ogre::SceneManager* sceneManager) : sceneManager(sceneManager) {}
    virtual ~BaseLightBuilder() = default;

    virtual Ogre::Light* build(boost::shared_ptr<parser::Node> node) = 0;

protected:
    // "casts_shadows", false when absent.
    void readCastsShadows(Ogre::Light* light, boost::shared_ptr<parser::Node> node);
    // "light_color" for both colours, else "diffuse_color" and "specular_color".
    void readColours(Ogre::Light* light, boost::shared_ptr<parser::Node> node);
    void readPosition(Ogre::Light* light, boost::shared_ptr<parser::Node> node);
    // "orientation" turns (0, -1, 0); without it, "direction" as written.
    void readDirection(Ogre::Light* light, boost::shared_ptr<parser::Node> node);
    void readAttenuation(Ogre::Light* light, boost::shared_ptr<parser::Node> node);

    Ogre::SceneManager* sceneManager;
};

} // namespace graphics
