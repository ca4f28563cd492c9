#pragma once

#include "engine/core/events/EventHandler.h"
#include "game/characters/monsters/LocalMonsterController.h"

namespace tolvek
{

// The computer's monster on the host: it never moves or attacks by itself.
class LocalAiMonsterController : public LocalMonsterController, public events::EventHandler
{
public:
    static constexpr float FREQUENCY = 60;

    explicit LocalAiMonsterController(boost::shared_ptr<Monster> monster);

    int getKind() const override { return COMPUTER; }
    // Only the first call acts.
    void deactivate() override;
    bool handle(float elapsed) override;

protected:
    // What the kind still does under the computer, such as the ghost's energy.
    virtual void advance(float /*elapsed*/) {}
    // What the kind lets go of beside its body, such as the Statue's own handler.
    virtual void shutdownMonster() {}

private:
    bool deactivated = false;
};

} // namespace tolvek
