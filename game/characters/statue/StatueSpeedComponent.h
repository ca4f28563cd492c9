/*
 * Declares the component that holds the Statue's base pace and the stage-dependent speeds that
 * StatueSpeedComponent.cpp applies to a move action.
 */
#pragma once

#include <boost/shared_ptr.hpp>

#include "engine/core/entities/Component.h"
#include "game/characters/statue/StatueRules.h"

namespace generic_character
{
class Move;
}

namespace tolvek
{

class StageComponent;

// The Statue's pace in each mode, tuned by the stage.
class StatueSpeedComponent : public entities::Component
{
public:
    static constexpr float BASE_SPEED = 1.65f;

    explicit StatueSpeedComponent(boost::shared_ptr<generic_character::Move> move);

    void initialise() override;
    void handleMessage(boost::shared_ptr<entities::Message> message) override;

    // Zero in every field until initialise has run.
    statue_rules::Speeds getSpeeds() const { return speeds; }

private:
    boost::shared_ptr<StageComponent> stage;
    boost::shared_ptr<generic_character::Move> move;
    // Used for the trapper mode and at start; it is not taken from the stage.
    float baseSpeed = BASE_SPEED;
    statue_rules::Speeds speeds{};
};

} // namespace tolvek
