#pragma once

#include <boost/signals2/signal.hpp>

#include "engine/world/generic_character/Action.h"

namespace generic_character
{

// Notices when the actor leaves the ground and when it is back on it; the
// landing goes to the connected action (the land).
class Fall : public Action
{
public:
    Fall(boost::shared_ptr<CharacterData> data, const std::string& clipName);

    void run() override;
    // One poll of the ground, 60 times a second.
    void update();
    // The connection keeps the action alive as long as the fall.
    void connectLanded(boost::shared_ptr<Action> action);

    bool isFalling() const { return falling; }

private:
    boost::signals2::signal<void()> landed;
    bool falling = false;
};

} // namespace generic_character
