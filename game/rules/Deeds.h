#pragma once

#include <string>

namespace tolvek
{

// The local player's statistics and achievements, set by name. Only the copy
// whose player did the deed records it.
class Deeds
{
public:
    virtual ~Deeds() = default;
    // Reads the statistic and writes it back one higher.
    virtual void addOne(const std::string& stat);
    virtual void achieve(const std::string& achievement);
};

} // namespace tolvek
