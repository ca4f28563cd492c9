/*
 * Manages the lights and particle systems of a scene record in the renderer's scene manager.
 * create builds them hidden from the record's stored entries and marks the record dressed, show
 * switches all of them on or off together, and release destroys them, with the scene nodes made
 * for the particles, and clears the mark. The mark makes a second create do nothing, so both the
 * builder and each Scene can call it, and after release the next create builds everything anew.
 */
#include "engine/world/scenes/SceneDressing.h"

#include <OgreLight.h>
#include <OgreParticleSystem.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include "engine/core/algebra/QuaternionBuilder.h"
#include "engine/core/algebra/Vector3dBuilder.h"
#include "engine/core/parser/Node.h"
#include "engine/media/graphics/LightBuilder.h"
#include "engine/media/graphics/ParticleSystemBuilder.h"
#include "engine/world/scenes/SceneData.h"

namespace scenes
{

void SceneDressing::create(Ogre::SceneManager* sceneManager, SceneData& data)
{
    if (data.dressed)
        return;
    // Setting the mark before building means a throw part way still leaves a record that release
    // can undo.
    data.dressed = true;
    graphics::LightBuilder lightBuilder(sceneManager);
    for (const boost::shared_ptr<parser::Node>& node : data.lightNodes)
    {
        Ogre::Light* light = lightBuilder.build(node);
        // Hidden until a Scene calls show.
        light->setVisible(false);
        data.lights.push_back(light);
    }
    graphics::ParticleSystemBuilder particleSystemBuilder(sceneManager);
    for (const boost::shared_ptr<parser::Node>& node : data.particleSystemNodes)
    {
        Ogre::ParticleSystem* particles = particleSystemBuilder.build(node);
        // Each particle system gets its own child of the root node, so release can destroy that
        // node with it.
        Ogre::SceneNode* particleNode = sceneManager->getRootSceneNode()->createChildSceneNode();
        particleNode->attachObject(particles);
        const algebra::Vector3d position =
            algebra::Vector3dBuilder().build(node->getChildByTypeOrValue("position", false));
        const algebra::Quaternion orientation =
            algebra::QuaternionBuilder().build(node->getChildByTypeOrValue("orientation", false));
        particleNode->setPosition(position.getX(), position.getY(), position.getZ());
        // Ogre's setOrientation takes w first.
        particleNode->setOrientation(orientation.getW(), orientation.getX(), orientation.getY(), orientation.getZ());
        particles->setVisible(false);
        data.particleSystems.push_back(particles);
    }
}

void SceneDressing::show(SceneData& data, bool visible)
{
    for (Ogre::Light* light : data.lights)
        light->setVisible(visible);
    for (Ogre::ParticleSystem* particles : data.particleSystems)
        particles->setVisible(visible);
}

void SceneDressing::release(Ogre::SceneManager* sceneManager, SceneData& data)
{
    for (Ogre::Light* light : data.lights)
        sceneManager->destroyLight(light);
    for (Ogre::ParticleSystem* particles : data.particleSystems)
    {
        // The parent node is read before detaching, since the system no longer knows it
        // afterwards.
        Ogre::SceneNode* node = particles->getParentSceneNode();
        node->detachObject(particles);
        sceneManager->destroyParticleSystem(particles);
        sceneManager->destroySceneNode(node);
    }
    // Cleared lists make a second release do nothing until create runs again.
    data.lights.clear();
    data.particleSystems.clear();
    data.dressed = false;
}

} // namespace scenes
