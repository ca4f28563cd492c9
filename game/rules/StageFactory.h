#pragma once

#include <map>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "engine/core/utils/Randomizer.h"
#include "engine/world/scenes/SceneFactory.h"
#include "game/rules/Stage.h"

namespace physics
{
class PhysicsSystem;
}

namespace tolvek
{

// Makes a live stage from its record and a seed. Every copy that uses the same
// seed draws the same numbers in the same order and so lays out the same stage.
class StageFactory
{
public:
    static constexpr float JOINT_ERROR_REDUCTION = 0.2f;
    static constexpr float JOINT_DAMPING = 0.95f;
    static constexpr float HINGE_OFFSET = 0.1f;
    static constexpr float SLIDER_TRAVEL = 0.7f;
    static constexpr int INTERACTIVE_SHADER_VALUE = 5;

    StageFactory(boost::shared_ptr<scenes::SceneFactory> sceneFactory,
                 boost::shared_ptr<physics::PhysicsSystem> physicsSystem);
    virtual ~StageFactory() = default;

    boost::shared_ptr<Stage> create(boost::shared_ptr<StageData> data, int seed);

private:
    void placeGroups(Stage& stage, const StageData& data, utils::Randomizer& randomizer);
    std::vector<int> eligibleSpawnPoints(const StageData& data, int group) const;
    void placeBatteries(Stage& stage, const StageData& data, utils::Randomizer& randomizer);
    void applyRandomObjects(Stage& stage, const StageData& data, utils::Randomizer& randomizer);
    void applyLockedObjects(Stage& stage, const StageData& data);
    void createJoints(Stage& stage);
    void spawn(Stage& stage, boost::shared_ptr<old_entities::ObjectData> objectData, int mask,
               const ObjectSpawnPoint& point);
    bool isUsed(int spawnPoint) const;

    boost::shared_ptr<scenes::SceneFactory> sceneFactory;
    boost::shared_ptr<physics::PhysicsSystem> physicsSystem;
    // Running index to the spawn points that received an object.
    std::map<int, int> usedSpawnPoints;
};

} // namespace tolvek
