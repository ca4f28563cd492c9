#pragma once

#include <list>
#include <string>

#include <boost/shared_ptr.hpp>

namespace Ogre
{
class ParticleSystem;
class SceneManager;
} // namespace Ogre

namespace parser
{
class Node;
}

namespace graphics
{

// Makes a particle system from a "particle_system" entry: a "template" of the
// game data, optionally run ahead by "fast_forward" seconds. New and unattached.
class ParticleSystemBuilder
{
public:
    explicit ParticleSystemBuilder(Ogre::SceneManager* sceneManager) : sceneManager(sceneManager) {}
    virtual ~ParticleSystemBuilder() = default;

    Ogre::ParticleSystem* build(boost::shared_ptr<parser::Node> node);

private:
    // "particle_system.<n>", numbered across the whole process and never reused.
    static std::string makeName();

    static std::list<std::string> names;

    Ogre::SceneManager* sceneManager;
};

} // namespace graphics
