#pragma once

namespace tolvek
{

// The spectator system, for the monster player who watched before.
class SpectatingStop
{
public:
    virtual ~SpectatingStop() = default;
    virtual void stopSpectating() = 0;
};

struct NoSpectatingStop : SpectatingStop
{
    void stopSpectating() override {}
};

} // namespace tolvek
