#pragma once

#include "engine/world/generic_character/Fall.h"
#include "engine/world/generic_game/GameObjectSystem.h"

namespace generic_character
{

// Polls the ground under its characters' fall actions.
class FallSystem : public generic_game::GameObjectSystem<Fall>
{
protected:
    void updateObject(boost::shared_ptr<Fall> fall, float elapsed) override;
};

} // namespace generic_character
