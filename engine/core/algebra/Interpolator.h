#pragma once

#include "engine/core/algebra/Quaternion.h"
#include "engine/core/algebra/Scalar.h"
#include "engine/core/algebra/Vector3d.h"

namespace algebra
{

inline float interpolate(float from, float to, float t)
{
    return lerp(from, to, t);
}

inline Vector3d interpolate(const Vector3d& from, const Vector3d& to, float t)
{
    return lerp(from, to, t);
}

inline Quaternion interpolate(const Quaternion& from, const Quaternion& to, float t)
{
    return nlerp(from, to, t);
}

// Animates a value from a start to a target over a duration in seconds, and
// yields exactly the target once the duration has passed.
template <class T>
class Interpolator
{
public:
    Interpolator() : from(), to() {}
    virtual ~Interpolator() = default;

    void start(const T& startValue, const T& target, float seconds)
    {
        from = startValue;
        to = target;
        duration = seconds;
        elapsed = 0;
        running = true;
    }

    T update(float dt)
    {
        elapsed += dt;
        if (elapsed >= duration)
        {
            running = false;
            return to;
        }
        return interpolate(from, to, elapsed / duration);
    }

    void stop()
    {
        running = false;
        duration = 0;
        elapsed = 1;
    }

    bool isRunning() const { return running; }

private:
    T from;
    T to;
    float duration = 0;
    float elapsed = 0;
    bool running = false;
};

} // namespace algebra
