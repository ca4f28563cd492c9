#pragma once

namespace tolvek
{

// The flashlight's charge: 420 s of light from full.
struct Battery
{
    virtual ~Battery() = default;
    float level = 1.0f;
    bool draining = true;
    float life = 420.0f;
    float drainPerSecond = 1.0f / 420.0f;
};

} // namespace tolvek
