#pragma once

#include <algorithm>
#include <cmath>

namespace tolvek
{

// A survivor's breath: 8 s of running from full, refilled in 24 s from empty.
class Stamina
{
public:
    virtual ~Stamina() = default;

    void drain(float seconds) { setCurrent(current - drainPerSecond * seconds); }
    void regenerate(float seconds) { setCurrent(current + regenerationPerSecond * seconds); }
    // Clamped to [0, maximum]; NaN changes nothing.
    void setCurrent(float value)
    {
        if (!std::isnan(value))
            current = std::min(std::max(value, 0.0f), maximum);
    }
    float getCurrent() const { return current; }
    bool isEmpty() const { return std::fabs(current) <= 0.0001f; }
    bool canStart() const { return current >= minimumToStart; }

    float maximum = 8.0f;
    float regenerationPerSecond = 1.0f / 3.0f;
    float drainPerSecond = 1.0f;
    float minimumToStart = 2.0f;

private:
    float current = 8.0f;
};

} // namespace tolvek
