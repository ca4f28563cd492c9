/*
 * Creates particle systems from "particle_system" script entries. It checks the entry kind, makes
 * the system from the named template under a fresh process-wide name, then runs it ahead by the
 * entry's "fast_forward" seconds.
 */
#include "engine/media/graphics/ParticleSystemBuilder.h"

#include <stdexcept>

#include <OgreParticleSystem.h>
#include <OgreSceneManager.h>

#include "engine/core/parser/Node.h"

namespace graphics
{

// Shared by every builder, so the numbering is per process; the list's size gives the next number.
std::list<std::string> ParticleSystemBuilder::names;

namespace
{

// Simulation step in seconds for the run-ahead: a "fast_forward" of 2 runs about 20 steps of 0.1.
const float FAST_FORWARD_STEP = 0.1f;

} // namespace

Ogre::ParticleSystem* ParticleSystemBuilder::build(boost::shared_ptr<parser::Node> node)
{
    if (node->getType() != "particle_system")
        throw std::runtime_error("Particle System script entries must have type equal to \"particle_system\"!");
    const std::string templateName = node->getChild("template", true)->getValue();
    Ogre::ParticleSystem* particles = sceneManager->createParticleSystem(makeName(), templateName);
    // A missing "fast_forward" means 0, so the system starts from its initial state.
    particles->fastForward(node->getFloatChild("fast_forward", 0), FAST_FORWARD_STEP);
    return particles;
}

std::string ParticleSystemBuilder::makeName()
{
    // The size is read before the push: the first call yields "particle_system.0" and the second
    // "particle_system.1".
    names.push_back("particle_system." + std::to_string(names.size()));
    return names.back();
}

} // namespace graphics
