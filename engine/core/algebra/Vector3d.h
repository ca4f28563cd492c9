#pragma once

#include <boost/serialization/tracking.hpp>

namespace algebra
{

// Right-handed, y up. An orientation's local z axis is its facing direction.
class Vector3d
{
public:
    static const Vector3d UNIT_X;
    static const Vector3d UNIT_Y;
    static const Vector3d UNIT_Z;
    static const Vector3d ZERO;

    Vector3d() = default;
    Vector3d(float x, float y, float z) : x(x), y(y), z(z) {}
    Vector3d(const Vector3d&) = default;
    Vector3d& operator=(const Vector3d&) = default;
    virtual ~Vector3d() = default;

    float getX() const { return x; }
    float getY() const { return y; }
    float getZ() const { return z; }
    void setX(float value) { x = value; }
    void setY(float value) { y = value; }
    void setZ(float value) { z = value; }

    float length() const;
    // Length of the projection on the ground plane.
    float horizontalLength() const;
    // A vector of length exactly 0 stays (0, 0, 0).
    void normalise();

    Vector3d& operator+=(const Vector3d& other);
    Vector3d& operator-=(const Vector3d& other);
    Vector3d& operator*=(float scale);

    template <class Archive>
    void serialize(Archive& archive, const unsigned int /*version*/)
    {
        archive& x& y& z;
    }

private:
    float x = 0;
    float y = 0;
    float z = 0;
};

Vector3d operator+(const Vector3d& a, const Vector3d& b);
Vector3d operator-(const Vector3d& a, const Vector3d& b);
Vector3d operator*(float scale, const Vector3d& a);
bool operator==(const Vector3d& a, const Vector3d& b);
bool operator!=(const Vector3d& a, const Vector3d& b);

Vector3d normalised(const Vector3d& a);
float dot(const Vector3d& a, const Vector3d& b);
Vector3d cross(const Vector3d& a, const Vector3d& b);
Vector3d lerp(const Vector3d& a, const Vector3d& b, float t);
// Spherical interpolation; a and b must be neither parallel nor zero.
Vector3d slerp(const Vector3d& a, const Vector3d& b, float t);

} // namespace algebra

// Fixed, so the bytes never depend on what else the program writes through pointers.
BOOST_CLASS_TRACKING(algebra::Vector3d, boost::serialization::track_never)
