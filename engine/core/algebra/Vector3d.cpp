/*
 * Implements three-component vector arithmetic. The binary operators copy their left operand and
 * apply the matching compound operator. Free functions give normalising, the dot and cross
 * products, and two interpolations.
 */
#include "engine/core/algebra/Vector3d.h"

#include <cmath>

namespace algebra
{

const Vector3d Vector3d::UNIT_X(1, 0, 0);
const Vector3d Vector3d::UNIT_Y(0, 1, 0);
const Vector3d Vector3d::UNIT_Z(0, 0, 1);
const Vector3d Vector3d::ZERO(0, 0, 0);

float Vector3d::length() const
{
    return std::sqrt(x * x + y * y + z * z);
}

float Vector3d::horizontalLength() const
{
    // y is left out, so this is the length projected onto the x–z plane.
    return std::sqrt(x * x + z * z);
}

void Vector3d::normalise()
{
    const float size = length();
    // A zero vector stays zero instead of dividing by zero.
    if (size == 0)
    {
        x = y = z = 0;
        return;
    }
    x /= size;
    y /= size;
    z /= size;
}

Vector3d& Vector3d::operator+=(const Vector3d& other)
{
    x += other.x;
    y += other.y;
    z += other.z;
    return *this;
}

Vector3d& Vector3d::operator-=(const Vector3d& other)
{
    x -= other.x;
    y -= other.y;
    z -= other.z;
    return *this;
}

Vector3d& Vector3d::operator*=(float scale)
{
    x *= scale;
    y *= scale;
    z *= scale;
    return *this;
}

Vector3d operator+(const Vector3d& a, const Vector3d& b)
{
    // Copying a first leaves both operands unchanged.
    return Vector3d(a) += b;
}

Vector3d operator-(const Vector3d& a, const Vector3d& b)
{
    return Vector3d(a) -= b;
}

Vector3d operator*(float scale, const Vector3d& a)
{
    return Vector3d(a) *= scale;
}

bool operator==(const Vector3d& a, const Vector3d& b)
{
    return a.getX() == b.getX() && a.getY() == b.getY() && a.getZ() == b.getZ();
}

bool operator!=(const Vector3d& a, const Vector3d& b)
{
    return !(a == b);
}

Vector3d normalised(const Vector3d& a)
{
    Vector3d result(a);
    result.normalise();
    return result;
}

float dot(const Vector3d& a, const Vector3d& b)
{
    return a.getX() * b.getX() + a.getY() * b.getY() + a.getZ() * b.getZ();
}

Vector3d cross(const Vector3d& a, const Vector3d& b)
{
    // This is right-handed: UNIT_X × UNIT_Y gives UNIT_Z.
    return Vector3d(a.getY() * b.getZ() - a.getZ() * b.getY(),
                    a.getZ() * b.getX() - a.getX() * b.getZ(),
                    a.getX() * b.getY() - a.getY() * b.getX());
}

Vector3d lerp(const Vector3d& a, const Vector3d& b, float t)
{
    return a + t * (b - a);
}

Vector3d slerp(const Vector3d& a, const Vector3d& b, float t)
{
    // The angle comes from the dot product over both lengths, so a and b need not be unit length.
    // Their own lengths are blended, though.
    const float theta = std::acos(dot(a, b) / (a.length() * b.length()));
    const float sinTheta = std::sin(theta);
    // At t = 0 the weights are 1 and 0, giving a exactly; at t = 1 they give b.
    return (std::sin((1 - t) * theta) / sinTheta) * a + (std::sin(t * theta) / sinTheta) * b;
}

} // namespace algebra
