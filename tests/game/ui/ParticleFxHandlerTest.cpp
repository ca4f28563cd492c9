/*
 * Checks that the particle handler keeps exactly one particle system named "Dust" on the current
 * survivor's scene node, with shadow casting off. The test survivor is a cube entity on its own
 * new child of the root node. The handler is built from settings loaded from a path that does not
 * exist and then reset to defaults. A respawn moves the dust to the new node. Clearing the node or
 * calling removeParticles takes the dust away. addParticles creates nothing while no node is set.
 */
#include <boost/make_shared.hpp>
#include <OgreEntity.h>
#include <OgreParticleSystem.h>
#include <OgreSceneManager.h>

#include "game/ui/ParticleFxHandler.h"
#include "game/ui/UiFixture.h"

namespace
{

// A minimal graphical entity: a built-in cube mesh on a fresh child of the root node, with empty
// destroy and update hooks.
class Survivor : public old_entities::GraphicalEntity
{
public:
    explicit Survivor(Ogre::SceneManager* scene)
        : GraphicalEntity(scene->getRootSceneNode()->createChildSceneNode(),
                          scene->createEntity(Ogre::SceneManager::PT_CUBE))
    {
    }

private:
    void onDestroy() override {}
    void onUpdate(float) override {}
};

class ParticleFxHandlerTest : public fixtures::RendererFixture
{
protected:
    void SetUp() override
    {
        RendererFixture::SetUp();
        // The save path does not exist and resetDefaults follows, so every test starts from
        // default settings rather than from a file.
        settings.reset(new tolvek::TolvekSave("/nonexistent/tolvek.save"));
        settings->resetDefaults();
        particles.reset(new tolvek::ParticleFxHandler(scene, settings));
    }

    boost::shared_ptr<Survivor> survivor() { return boost::make_shared<Survivor>(scene); }
    // True only when "Dust" exists, hangs on this entity's node and casts no shadows. It is false
    // when no such system exists, so asking for a missing system never happens.
    bool dustOn(const boost::shared_ptr<Survivor>& entity) const
    {
        if (!scene->hasParticleSystem("Dust"))
            return false;
        Ogre::ParticleSystem* dust = scene->getParticleSystem("Dust");
        return dust->getParentSceneNode() == entity->getSceneNode() && !dust->getCastShadows();
    }

    boost::shared_ptr<tolvek::TolvekSave> settings;
    boost::shared_ptr<tolvek::ParticleFxHandler> particles;
};

TEST_F(ParticleFxHandlerTest, OneDustPerSurvivorAlsoAfterARespawn)
{
    settings->particleEffects = true;
    particles->addParticles(); // in the menus: no survivor, no dust
    EXPECT_FALSE(scene->hasParticleSystem("Dust"));

    boost::shared_ptr<Survivor> first = survivor();
    particles->setSceneNode(first);
    EXPECT_TRUE(dustOn(first));
    // The respawned survivor has a different scene node, so the one named system must follow it.
    boost::shared_ptr<Survivor> respawned = survivor();
    particles->setSceneNode(respawned);
    EXPECT_TRUE(dustOn(respawned));

    // The stage unloads.
    particles->clearSceneNode();
    EXPECT_FALSE(scene->hasParticleSystem("Dust"));
}

TEST_F(ParticleFxHandlerTest, TheSwitchAddsAndRemovesTheDustOfTheSurvivorThatExists)
{
    boost::shared_ptr<Survivor> one = survivor();
    particles->setSceneNode(one);
    // Setting a node with the switch at its default adds no dust. A second addParticles still
    // leaves a single system on the node.
    EXPECT_FALSE(scene->hasParticleSystem("Dust"));
    particles->addParticles();
    particles->addParticles();
    EXPECT_TRUE(dustOn(one));
    particles->removeParticles();
    EXPECT_FALSE(scene->hasParticleSystem("Dust"));
    particles->clearSceneNode();
    // With the node cleared, the switch has no survivor to attach dust to.
    particles->addParticles();
    EXPECT_FALSE(scene->hasParticleSystem("Dust"));
}

} // namespace
