#pragma once

#include <boost/shared_ptr.hpp>

#include "engine/world/old_entities/GraphicalEntity.h"
#include "game/session/TolvekSave.h"

namespace Ogre
{
class SceneManager;
}

namespace tolvek
{

// Floating dust around the local survivor while the particle option is on.
// There is at most one "Dust" at a time, on the survivor's node.
class ParticleFxHandler
{
public:
    static constexpr const char DUST[] = "Dust";

    ParticleFxHandler(Ogre::SceneManager* sceneManager, boost::shared_ptr<TolvekSave> settings);
    virtual ~ParticleFxHandler() = default;
    ParticleFxHandler(const ParticleFxHandler&) = delete;
    ParticleFxHandler& operator=(const ParticleFxHandler&) = delete;

    // The new local survivor; its dust replaces any earlier one.
    void setSceneNode(boost::shared_ptr<old_entities::GraphicalEntity> entity);
    // The survivor is gone: so is its dust.
    void clearSceneNode();
    void addParticles();
    void removeParticles();

private:
    Ogre::SceneManager* sceneManager;
    boost::shared_ptr<TolvekSave> settings;
    boost::shared_ptr<old_entities::GraphicalEntity> entity;
};

} // namespace tolvek
