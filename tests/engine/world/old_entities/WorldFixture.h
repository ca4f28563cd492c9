#pragma once

// The engine root started on the generated game data, with the entity system
// set up by it. Everything a test makes is destroyed before the root shuts down.

#include <functional>
#include <string>

#include <boost/shared_ptr.hpp>
#include <gtest/gtest.h>

#include "engine/world/core/Core.h"
#include "engine/world/old_entities/EntitySystem.h"
#include "harness/GameDataEngine.h"
#include "harness/RenderHarness.h"

namespace fixtures
{

class WorldFixture : public ::testing::Test
{
protected:
    // What the renderer says of an entry "no_such_thing" it cannot find, up to
    // where it names its own source file.
    static constexpr const char* MISSING_ENTRY =
        "FileNotFoundException: Cannot locate resource no_such_thing.object in resource group OgreAutodetect.";

    void SetUp() override
    {
        harness::startWithGameData(*engine, setup);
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

    harness::SetupFolder setup;
    const boost::shared_ptr<core::Core> engine = core::Core::getInstance();
    const boost::shared_ptr<old_entities::EntitySystem> entities = old_entities::EntitySystem::getInstance();
    std::vector<boost::shared_ptr<old_entities::Actor>> actors;
};

} // namespace fixtures
