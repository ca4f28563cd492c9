#pragma once

#include "engine/world/generic_character/Action.h"

namespace physics
{
class CollisionTester;
}

namespace generic_character
{

// Back to the actor's own shape at once, but only where the head has room;
// the clip only plays.
class Stand : public Action
{
public:
    Stand(boost::shared_ptr<CharacterData> data, const std::string& clipName,
          boost::shared_ptr<physics::CollisionTester> collisionTester);

    void run() override;
    // Sweeps the present shape up by the height standing adds.
    bool hasHeadroom() const;

private:
    boost::shared_ptr<physics::CollisionTester> collisionTester;
};

} // namespace generic_character
