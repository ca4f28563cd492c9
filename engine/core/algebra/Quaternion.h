#pragma once

#include <boost/serialization/tracking.hpp>

#include "engine/core/algebra/Vector3d.h"

namespace algebra
{

// Orientation as w, x, y, z. Nothing normalises implicitly; the axis and rotate
// operations assume a unit quaternion.
class Quaternion
{
public:
    static const Quaternion IDENTITY;
    static const Quaternion ZERO;

    Quaternion() = default;
    Quaternion(float w, float x, float y, float z) : w(w), x(x), y(y), z(z) {}
    // The rotation whose matrix has the three axes as its columns.
    Quaternion(const Vector3d& xAxis, const Vector3d& yAxis, const Vector3d& zAxis);
    // The rotation that faces along direction, with y kept up.
    explicit Quaternion(const Vector3d& direction);
    Quaternion(const Quaternion&) = default;
    Quaternion& operator=(const Quaternion&) = default;
    virtual ~Quaternion() = default;

    float getW() const { return w; }
    float getX() const { return x; }
    float getY() const { return y; }
    float getZ() const { return z; }

    Vector3d xAxis() const;
    Vector3d yAxis() const;
    Vector3d zAxis() const;
    float length() const;
    // A zero quaternion stays all zeros, not the identity.
    void normalise();

    template <class Archive>
    void serialize(Archive& archive, const unsigned int /*version*/)
    {
        archive& w& x& y& z;
    }

private:
    void fromAxes(const Vector3d& xAxis, const Vector3d& yAxis, const Vector3d& zAxis);

    float w = 1;
    float x = 0;
    float y = 0;
    float z = 0;
};

Quaternion operator+(const Quaternion& p, const Quaternion& q);
Quaternion operator-(const Quaternion& p, const Quaternion& q);
Quaternion operator*(float scale, const Quaternion& q);
// Hamilton product.
Quaternion operator*(const Quaternion& p, const Quaternion& q);
// v rotated by q.
Vector3d operator*(const Quaternion& q, const Vector3d& v);
bool operator==(const Quaternion& p, const Quaternion& q);
bool operator!=(const Quaternion& p, const Quaternion& q);

float dot(const Quaternion& p, const Quaternion& q);
Quaternion conjugate(const Quaternion& q);
// Normalised linear interpolation along the shorter arc.
Quaternion nlerp(const Quaternion& p, const Quaternion& q, float t);

} // namespace algebra

// Fixed, so the bytes never depend on what else the program writes through pointers.
BOOST_CLASS_TRACKING(algebra::Quaternion, boost::serialization::track_never)
