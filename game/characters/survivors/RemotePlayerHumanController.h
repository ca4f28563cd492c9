#pragma once

#include "engine/core/events/EventHandler.h"
#include "game/characters/survivors/HumanController.h"

namespace algebra
{
class Vector3d;
}

namespace tolvek
{

// Another player's survivor, driven by the records that player's copy sends.
// Between records only the head and shoulder keep turning; the entity glides
// to each received position by itself.
class RemotePlayerHumanController : public HumanController, public events::EventHandler
{
public:
    explicit RemotePlayerHumanController(boost::shared_ptr<Human> human);
    int getKind() const override { return REMOTE_PLAYER; }
    // A dead survivor's records are dropped whole.
    void applyHumanInfo(boost::shared_ptr<HumanInfo> info) override;
    void release(bool removeBody) override;
    ~RemotePlayerHumanController() override;
    bool handle(float elapsed) override;
};

// A look direction fit for the head and shoulder: without its sideways part,
// of length 1. False for one with nothing left (or not a number).
bool uprightLookDirection(const algebra::Vector3d& received, algebra::Vector3d& result);

} // namespace tolvek
