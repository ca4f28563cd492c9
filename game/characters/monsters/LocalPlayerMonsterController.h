#pragma once

#include "engine/core/events/EventHandler.h"
#include "engine/media/input/InputHandler.h"
#include "game/characters/monsters/LocalMonsterController.h"

namespace tolvek
{

// The monster of this copy's player: the kinds read the keys and move it; the
// tick every kind shares lives here.
class LocalPlayerMonsterController : public LocalMonsterController,
                                     public input::InputHandler,
                                     public events::EventHandler
{
public:
    static constexpr float FREQUENCY = 60;

    explicit LocalPlayerMonsterController(boost::shared_ptr<Monster> monster);

    int getKind() const override { return LOCAL_PLAYER; }
    bool handle(float elapsed) override;

protected:
    // The kind's movement, which writes the request's movement fields.
    virtual void updateMonster(float /*elapsed*/) {}
};

} // namespace tolvek
