#pragma once

// An engine root started on the generated game data under Xvfb, with a folder
// of its own for resources a test adds.

#include <string>

#include <boost/filesystem.hpp>
#include <gtest/gtest.h>

#include "engine/media/audio/AudioFiles.h"
#include "engine/world/core/Core.h"
#include "harness/RenderHarness.h"

namespace fixtures
{

class CoreFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        harness::prepareRenderer();
        boost::filesystem::create_directories(resources);
        engine.connectInitialised([this] { ++initialisedSignals; });
        engine.initialise("Ombrix", setup.folder(), harness::gameDataFolder());
    }

    void TearDown() override
    {
        engine.shutdown();
        boost::filesystem::remove_all(folder);
    }

    // A short tone at a path below the test's own resource folder.
    std::string addTone(const std::string& relativePath)
    {
        const boost::filesystem::path path = resources / relativePath;
        boost::filesystem::create_directories(path.parent_path());
        audio_test::writeTone(path, 1.0f);
        return path.filename().string();
    }

    harness::SetupFolder setup;
    const boost::filesystem::path folder =
        boost::filesystem::temp_directory_path() / boost::filesystem::unique_path("ombrix-core-%%%%-%%%%");
    const boost::filesystem::path resources = folder / "Resources";
    core::Core engine;
    int initialisedSignals = 0;
};

} // namespace fixtures
