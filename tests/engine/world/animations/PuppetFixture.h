/*
 * Starts one windowless renderer per test suite and loads the puppet meshes from the game data
 * folder. Each test then gets a fresh puppet entity and sound source, and the entity is destroyed
 * when that test ends.
 */
#pragma once

#include <string>

#include <boost/make_shared.hpp>
#include <OgreEntity.h>
#include <OgreResourceGroupManager.h>
#include <OgreSceneManager.h>
#include <gtest/gtest.h>

#include "engine/core/utils/ResourceFinder.h"
#include "engine/media/audio/Sound.h"
#include "engine/media/audio/SoundFactory.h"
#include "engine/media/audio/SoundSource.h"
#include "engine/world/graphics/MeshesInCode.h"
#include "harness/FakeSound.h"

// The generated puppet (clips "idle", "walk", "wave"; "dance" in a second
// skeleton) on a renderer without a window.
class PuppetFixture : public testing::Test
{
protected:
    // Runs once before the first test of the suite, so the resource groups are initialised before
    // any fixture creates an entity.
    static void SetUpTestSuite()
    {
        ogre = new HeadlessOgre();
        Ogre::ResourceGroupManager::getSingleton().addResourceLocation(
            std::string(OMBRIX_GAME_DATA) + "/Resources/Meshes", "FileSystem");
        Ogre::ResourceGroupManager::getSingleton().initialiseAllResourceGroups();
    }

    static void TearDownTestSuite()
    {
        delete ogre;
        ogre = nullptr;
    }

    // Uses the suite's renderer, so it only works between SetUpTestSuite and TearDownTestSuite.
    PuppetFixture()
        : entity(ogre->sceneManager->createEntity("puppet.mesh")),
          soundSource(boost::make_shared<audio::SoundSource>(
              boost::make_shared<audio::SoundFactory>(boost::make_shared<utils::ResourceFinder>())))
    {
    }

    // Destroys the entity so that the next test can create a new entity from puppet.mesh.
    ~PuppetFixture() override { ogre->sceneManager->destroyEntity(entity); }

    static HeadlessOgre* ogre;
    Ogre::Entity* entity;
    boost::shared_ptr<audio::SoundSource> soundSource;
};
