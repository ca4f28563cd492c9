#pragma once

#include <string>

#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

#include "game/session/SessionFacts.h"

namespace tolvek
{

class StageHandler;

// What the message rules learn of the stage, its objects, the stage database
// and the item table. The players' list, the characters and the lobby
// settings are answered elsewhere.
class StageFacts : public tolvek_network::SessionFacts
{
public:
    explicit StageFacts(boost::shared_ptr<const StageHandler> stageHandler);

    bool stageLoaded() const override;
    bool stageEnding() const override;
    int stageLoadCount() const override;
    bool entityMask(int id, int& mask) const override;
    bool entityPosition(int id, algebra::Vector3d& position) const override;
    int entityCount() const override;
    int spawnPointCount() const override;
    bool isScareTrap(int id) const override;
    int stageId(const std::string& name) const override;
    int stageCount() const override;
    bool isItem(int id) const override;

private:
    // The handler holds the client that holds these facts: no cycle.
    boost::weak_ptr<const StageHandler> stageHandler;
};

} // namespace tolvek
