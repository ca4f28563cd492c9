#pragma once

#include <string>

#include "engine/core/entities/Component.h"

namespace tolvek
{

// Carries the name of the stage the Statue was built on, and whether it is the forest.
class StageComponent : public entities::Component
{
public:
    StageComponent(const std::string& stageName, bool blackLakeWoods)
        : stageName(stageName), blackLakeWoods(blackLakeWoods)
    {
    }
    const std::string& getStageName() const { return stageName; }
    bool isBlackLakeWoods() const { return blackLakeWoods; }

private:
    std::string stageName;
    bool blackLakeWoods;
};

} // namespace tolvek
