#pragma once

// The engine root started on the generated game data, with the entity system
// set up by it. Everything a test makes is destroyed before the root shuts down.

#include <functional>
#include <string>

#include <boost/shared_ptr.hpp>
#include <gtest/gtest.h>

#include "engine/world/core/Core.h"
#include "engine/world/old_entities/EntitySystem.h"
#include "harness/RenderHarness.h"

namespace fixtures
{

class WorldFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        harness::prepareRenderer();
        engine->initialise("Ombrix", setup.folder(), harness::gameDataFolder());
        engine->addResourceFolder(harness::gameDataFolder() + core::Core::RESOURCES_FOLDER);
        engine->initialiseResourceGroups();
    }

    void TearDown() override
    {
        for (const boost::shared_ptr<old_entities::Actor>& actor : actors)
            actor->destroy();
        entities->destroyAllObjects();
        engine->shutdown();
    }

    boost::shared_ptr<old_entities::Object> object(const std::string& name)
    {
        return entities->createObject(name, core::Core::DEFAULT, nullptr);
    }

    boost::shared_ptr<old_entities::Actor> actor(const std::string& name)
    {
        actors.push_back(entities->createActor(name, core::Core::DEFAULT, nullptr));
        return actors.back();
    }

    static std::string errorOf(const std::function<void()>& action)
    {
        try
        {
            action();
        }
        catch (const std::exception& error)
        {
            return error.what();
        }
        return "";
    }

    harness::SetupFolder setup;
    const boost::shared_ptr<core::Core> engine = core::Core::getInstance();
    const boost::shared_ptr<old_entities::EntitySystem> entities = old_entities::EntitySystem::getInstance();
    std::vector<boost::shared_ptr<old_entities::Actor>> actors;
};

} // namespace fixtures
