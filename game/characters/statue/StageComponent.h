#pragma once

#include <string>

#include "engine/core/entities/Component.h"

namespace tolvek
{

// Carries the name of the stage the Statue was built on.
class StageComponent : public entities::Component
{
public:
    explicit StageComponent(const std::string& stageName) : stageName(stageName) {}
    const std::string& getStageName() const { return stageName; }

private:
    std::string stageName;
};

} // namespace tolvek
