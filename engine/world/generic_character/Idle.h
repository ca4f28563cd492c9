#pragma once

#include "engine/core/algebra/Vector3d.h"
#include "engine/world/generic_character/Action.h"

namespace generic_character
{

// Stands still; in the air the clips belong to the fall and the landing.
class Idle : public Action
{
public:
    Idle(boost::shared_ptr<CharacterData> data, const std::string& clipName);

    void run() override;

private:
    algebra::Vector3d zero;
};

} // namespace generic_character
