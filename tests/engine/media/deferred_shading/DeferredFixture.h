/*
 * Test fixtures for rendering. RendererFixture prepares the renderer, creates the graphics system,
 * registers the game data's resource folders and the renderer's shadow media, initialises them,
 * and exposes the scene manager and camera. DeferredFixture then builds the deferred shading
 * system on the camera's viewport, using the game's material generator and pass properties, and
 * tears it down before the base fixture's teardown. ErrorEcho can mirror the renderer's errors to
 * stderr.
 */
#pragma once

// A render window with the game data's resources and the deferred chain on
// its viewport, as the engine's start-up builds them.

#include <cstdio>
#include <cstdlib>
#include <string>

#include <boost/filesystem.hpp>
#include <boost/shared_ptr.hpp>
#include <gtest/gtest.h>
#include <Ogre.h>

#include "engine/media/deferred_shading/DeferredShadingSystem.h"
#include "engine/media/game_shading/TolvekMaterialGeneratorImpl.h"
#include "engine/media/game_shading/TolvekPassProperties.h"
#include "engine/media/graphics/GraphicsSystem.h"
#include "harness/RenderHarness.h"

namespace fixtures
{

const char* const OGRE_SHADOW_VOLUME_MEDIA = "/usr/share/OGRE/Media/ShadowVolume";

// Set OMBRIX_DEBUG_LOG to see the renderer's errors while a test fails.
class ErrorEcho : public Ogre::LogListener
{
public:
    static void attach()
    {
        // Function-local statics keep the listener alive for as long as the log may call it. The
        // flag means the log gains it at most once, however many tests run SetUp.
        static ErrorEcho echo;
        static bool attached = false;
        if (!attached && std::getenv("OMBRIX_DEBUG_LOG"))
            Ogre::LogManager::getSingleton().getDefaultLog()->addListener(&echo);
        // The flag is set even when the variable is missing, so the environment is read only on
        // the first call.
        attached = true;
    }

    void messageLogged(const Ogre::String& message, Ogre::LogMessageLevel level, bool, const Ogre::String&,
                       bool&) override
    {
        // Critical messages, and any message that mentions an error, go to stderr.
        if (level >= Ogre::LML_CRITICAL || message.find("Error") != std::string::npos ||
            message.find("error:") != std::string::npos)
            std::fprintf(stderr, "%s\n", message.c_str());
    }
};

class RendererFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The renderer is prepared before the graphics system is created.
        harness::prepareRenderer();
        ErrorEcho::attach();
        graphics.reset(new graphics::GraphicsSystem("Ombrix", setup.folder()));
        Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
        // Every folder of the data is a location of its own, as at start-up.
        const boost::filesystem::path resources = harness::gameDataFolder() + "/Resources";
        groups.addResourceLocation(resources.string(), "FileSystem");
        for (const auto& entry : boost::filesystem::recursive_directory_iterator(resources))
        {
            if (boost::filesystem::is_directory(entry.path()))
                groups.addResourceLocation(entry.path().string(), "FileSystem");
        }
        // The renderer's shadows need its own programs.
        groups.addResourceLocation(OGRE_SHADOW_VOLUME_MEDIA, "FileSystem");
        // Every location must be added before this line, since the groups are initialised only
        // here.
        groups.initialiseAllResourceGroups();
        scene = graphics->getSceneManager();
        camera = graphics->getCamera();
        camera->setFarClipDistance(50);
    }

    void TearDown() override { graphics.reset(); }

    harness::SetupFolder setup;
    boost::shared_ptr<graphics::GraphicsSystem> graphics;
    Ogre::SceneManager* scene = nullptr;
    Ogre::Camera* camera = nullptr;
};

class DeferredFixture : public RendererFixture
{
protected:
    void SetUp() override
    {
        RendererFixture::SetUp();
        deferred.reset(new deferred_shading::DeferredShadingSystem(
            camera->getViewport(),
            boost::shared_ptr<deferred_shading::MaterialGenerator::Impl>(
                new tolvek_deferred_shading::TolvekMaterialGeneratorImpl()),
            boost::shared_ptr<deferred_shading::PassPropertiesFactory>(
                new tolvek_deferred_shading::TolvekPassPropertiesFactory())));
    }

    void TearDown() override
    {
        // Reset before the base teardown drops the graphics system whose camera's viewport the
        // chain was built on.
        deferred.reset();
        RendererFixture::TearDown();
    }

    // Reports whether the given compositor of the chain is switched on.
    bool enabled(deferred_shading::DeferredShadingSystem::Compositor compositor) const
    {
        return deferred->getCompositorInstance(compositor)->getEnabled();
    }

    boost::shared_ptr<deferred_shading::DeferredShadingSystem> deferred;
};

} // namespace fixtures
