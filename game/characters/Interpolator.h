#pragma once

namespace tolvek
{

// A curve from one range onto another, its results kept between y0 and y1.
class Interpolator
{
public:
    // Throws std::invalid_argument when x0 equals x1: the curve would divide by zero.
    Interpolator(float x0, float y0, float x1, float y1);
    virtual float evaluate(float x) const = 0;
    virtual ~Interpolator() = default;

protected:
    float clamp(float y) const;

    float x0;
    float y0;
    float x1;
    float y1;
    float min;
    float max;
};

// Rises steeply at first and flattens toward y1: most of the way is covered
// in the first part of the range.
class ExponentialInterpolator : public Interpolator
{
public:
    // Throws std::invalid_argument also for an exponent of 0, or a non-finite one.
    ExponentialInterpolator(float x0, float y0, float x1, float y1, float k);
    float evaluate(float x) const override;

private:
    float k;
};

} // namespace tolvek
