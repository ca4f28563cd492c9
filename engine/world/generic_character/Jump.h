#pragma once

#include <boost/signals2/signal.hpp>

#include "engine/world/generic_character/Action.h"

namespace generic_character
{

// Leaves the ground, then hands over to the connected action (the fall).
class Jump : public Action
{
public:
    Jump(boost::shared_ptr<CharacterData> data, const std::string& clipName, float strength);

    // Only from the ground and not while a landing plays out.
    void run() override;
    // The connection keeps the action alive as long as the jump.
    void connectJumped(boost::shared_ptr<Action> action);

private:
    boost::signals2::signal<void()> jumped;
    float strength;
};

} // namespace generic_character
