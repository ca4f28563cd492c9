#pragma once

#include "engine/world/generic_character/Action.h"

namespace generic_character
{

// Ends the airborne state once its clip has played out, or at once without one.
class Land : public Action
{
public:
    Land(boost::shared_ptr<CharacterData> data, const std::string& clipName);
    ~Land() override;

    void run() override;

private:
    void backOnTheGround();
};

} // namespace generic_character
