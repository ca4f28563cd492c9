#pragma once

// The engine root started on the generated game data and the stage tests'
// own scripts, with a stage builder and factory made as the handler makes them;
// and the loading of a named stage with a seed, for every test that plays on one.

#include <cstdlib>
#include <string>

#include <boost/make_shared.hpp>
#include <boost/shared_ptr.hpp>
#include <BulletDynamics/Dynamics/btDynamicsWorld.h>
#include <gtest/gtest.h>

#include "engine/world/core/Core.h"
#include "engine/world/old_entities/EntitySystem.h"
#include "engine/world/physics/PhysicsSystem.h"
#include "engine/world/scenes/SceneBuilder.h"
#include "engine/world/scenes/SceneFactory.h"
#include "game/rules/Stage.h"
#include "game/rules/StageBuilder.h"
#include "game/rules/StageFactory.h"
#include "harness/RenderHarness.h"

namespace fixtures
{

// The data of the named stage ("<name>.stage" among the engine's resources).
inline boost::shared_ptr<tolvek::StageData> buildStageData(core::Core& engine, const std::string& name)
{
    auto sceneBuilder = boost::make_shared<scenes::SceneBuilder>(engine.getSceneManager(), core::Core::DEFAULT, "");
    tolvek::StageBuilder builder(engine.getParseTreeFactory(), sceneBuilder);
    return builder.build(engine.getParseTree(name + ".stage")->getChild("stage", true));
}

// The stage made from its data as the handler makes it.
inline boost::shared_ptr<tolvek::Stage> createStage(core::Core& engine, boost::shared_ptr<tolvek::StageData> data,
                                                    int seed)
{
    tolvek::StageFactory factory(boost::make_shared<scenes::SceneFactory>(engine.getSceneManager()),
                                 engine.getPhysicsSystem());
    return factory.create(data, seed);
}

inline boost::shared_ptr<tolvek::Stage> loadStage(core::Core& engine, const std::string& name, int seed)
{
    return createStage(engine, buildStageData(engine, name), seed);
}

class StageFixture : public ::testing::Test
{
protected:
    static constexpr const char FIXTURE_STAGE[] = "rules_fixture";

    void SetUp() override
    {
        harness::prepareRenderer();
        engine->initialise("Ombrix", setup.folder(), harness::gameDataFolder());
        // The tests' own scripts come first: their battery is the one found.
        engine->addResourceFolder(testData() + "/rules/Resources/");
        engine->addResourceFolder(harness::gameDataFolder() + core::Core::RESOURCES_FOLDER);
        engine->initialiseResourceGroups();
        sceneBuilder = boost::make_shared<scenes::SceneBuilder>(engine->getSceneManager(), core::Core::DEFAULT, "");
        sceneFactory = boost::make_shared<scenes::SceneFactory>(engine->getSceneManager());
        jointsBefore = world()->getNumConstraints();
    }

    void TearDown() override
    {
        if (stage)
            stage->clear();
        stage.reset();
        entities->destroyAllObjects();
        engine->shutdown();
    }

    static std::string testData()
    {
        const char* folder = std::getenv("OMBRIX_TEST_DATA");
        return folder ? folder : "";
    }

    boost::shared_ptr<tolvek::StageData> stageData(const std::string& name = FIXTURE_STAGE)
    {
        return buildStageData(*engine, name);
    }

    // As the handler loads: ids start again at 0 for every stage.
    boost::shared_ptr<tolvek::Stage> populate(int seed)
    {
        boost::shared_ptr<tolvek::StageData> data = stageData();
        if (stage)
            stage->clear();
        entities->destroyAllObjects();
        stage = createStage(*engine, data, seed);
        return stage;
    }

    boost::shared_ptr<btDynamicsWorld> world() const { return engine->getPhysicsSystem()->getWorld(); }

    harness::SetupFolder setup;
    const boost::shared_ptr<core::Core> engine = core::Core::getInstance();
    const boost::shared_ptr<old_entities::EntitySystem> entities = old_entities::EntitySystem::getInstance();
    boost::shared_ptr<scenes::SceneBuilder> sceneBuilder;
    boost::shared_ptr<scenes::SceneFactory> sceneFactory;
    boost::shared_ptr<tolvek::Stage> stage;
    int jointsBefore = 0;
};

} // namespace fixtures
