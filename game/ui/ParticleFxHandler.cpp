/*
 * Keeps a dust particle system on the tracked entity's scene node. Setting an entity removes the
 * old dust and adds new dust only while the saved particle option is on; clearing removes the dust
 * before the entity is dropped.
 */
#include "game/ui/ParticleFxHandler.h"

#include <OgreParticleSystem.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

namespace tolvek
{

ParticleFxHandler::ParticleFxHandler(Ogre::SceneManager* sceneManager, boost::shared_ptr<TolvekSave> settings)
    : sceneManager(sceneManager), settings(settings)
{
}

void ParticleFxHandler::setSceneNode(boost::shared_ptr<old_entities::GraphicalEntity> newEntity)
{
    // A respawn gives a new survivor while the old dust still exists.
    removeParticles();
    entity = newEntity;
    if (settings->particleEffects)
        addParticles();
}

void ParticleFxHandler::clearSceneNode()
{
    removeParticles();
    // Reset only after removal, since removeParticles does nothing without an entity.
    entity.reset();
}

void ParticleFxHandler::addParticles()
{
    if (!entity)
        return;
    removeParticles();
    if (entity->isDestroyed())
        return; // the survivor's renderer objects are already gone
    // Name and template are both DUST, and the removal just above keeps that name free.
    Ogre::ParticleSystem* dust = sceneManager->createParticleSystem(DUST, DUST);
    dust->setCastShadows(false);
    entity->getSceneNode()->attachObject(dust);
}

void ParticleFxHandler::removeParticles()
{
    if (entity && sceneManager->hasParticleSystem(DUST))
        sceneManager->destroyParticleSystem(DUST);
}

} // namespace tolvek
