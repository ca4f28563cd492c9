#pragma once

#include <string>

#include <boost/shared_ptr.hpp>

#include "engine/core/algebra/QuaternionBuilder.h"
#include "engine/core/algebra/Vector3dBuilder.h"
#include "engine/core/parser/Node.h"
#include "engine/core/parser/ParseTreeFactory.h"
#include "engine/world/scenes/SceneBuilder.h"
#include "game/rules/StageData.h"

namespace tolvek
{

// Reads the "stage" entry of a ".stage" file into a record. Every failure
// ends the build; nothing half-built is returned.
class StageBuilder
{
public:
    static constexpr const char BATTERY[] = "battery";

    StageBuilder(boost::shared_ptr<parser::ParseTreeFactory> parseTrees,
                 boost::shared_ptr<scenes::SceneBuilder> sceneBuilder);
    virtual ~StageBuilder() = default;

    boost::shared_ptr<StageData> build(boost::shared_ptr<parser::Node> entry);

    // The spawn point id of an entry's value: the piece after the first ".".
    static int spawnPointId(const std::string& value);

private:
    boost::shared_ptr<scenes::SceneData> buildScene(const std::string& sceneName);
    void readGroups(const parser::Node& entry, StageData& data);
    void readSpawnPoints(const parser::Node& entry, StageData& data);
    static void readRandomObjects(const parser::Node& entry, StageData& data);
    static void readLockedObjects(const parser::Node& entry, StageData& data);

    boost::shared_ptr<parser::ParseTreeFactory> parseTrees;
    boost::shared_ptr<scenes::SceneBuilder> sceneBuilder;
    algebra::Vector3dBuilder vectorBuilder;
    algebra::QuaternionBuilder quaternionBuilder;
};

} // namespace tolvek
