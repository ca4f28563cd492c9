/*
 * Implements quaternion orientation: building one from three basis axes by converting the rotation
 * matrix, reading the axes back, arithmetic, and normalised interpolation. Both axis constructors
 * go through fromAxes. The axis getters and vector rotation hold only for unit quaternions.
 */
#include "engine/core/algebra/Quaternion.h"

#include <cmath>

namespace algebra
{

const Quaternion Quaternion::IDENTITY(1, 0, 0, 0);
const Quaternion Quaternion::ZERO(0, 0, 0, 0);

Quaternion::Quaternion(const Vector3d& xAxis, const Vector3d& yAxis, const Vector3d& zAxis)
{
    fromAxes(xAxis, yAxis, zAxis);
}

Quaternion::Quaternion(const Vector3d& direction)
{
    // If direction is parallel to UNIT_Y, the cross product is zero and stays zero after
    // normalising, so both derived axes become zero. direction is used unchanged as the z column,
    // so it must be unit length for a rotation.
    const Vector3d xAxis = normalised(cross(Vector3d::UNIT_Y, direction));
    const Vector3d yAxis = cross(direction, xAxis);
    fromAxes(xAxis, yAxis, direction);
}

void Quaternion::fromAxes(const Vector3d& xAxis, const Vector3d& yAxis, const Vector3d& zAxis)
{
    // m[row][column], the axes being the columns.
    const float m[3][3] = {{xAxis.getX(), yAxis.getX(), zAxis.getX()},
                           {xAxis.getY(), yAxis.getY(), zAxis.getY()},
                           {xAxis.getZ(), yAxis.getZ(), zAxis.getZ()}};
    const float trace = m[0][0] + m[1][1] + m[2][2];
    // A positive trace means w is the largest component. For the identity axes, trace 3 gives r =
    // 2, w = 1 and x = y = z = 0.
    if (trace > 0)
    {
        const float r = std::sqrt(trace + 1);
        const float f = 0.5f / r;
        w = r / 2;
        x = (m[2][1] - m[1][2]) * f;
        y = (m[0][2] - m[2][0]) * f;
        z = (m[1][0] - m[0][1]) * f;
        return;
    }
    // Otherwise the largest diagonal entry is chosen, so that r stays well away from zero. For a
    // half turn about x, m = diag(1, −1, −1) gives i = 0 and r = 2, so x = 1 and w = 0.
    int i = 0;
    if (m[1][1] > m[0][0])
        i = 1;
    if (m[2][2] > m[i][i])
        i = 2;
    // j and k are the cyclic successors of i. This keeps the sign pattern of the trace formulas
    // for every choice of i.
    const int j = (i + 1) % 3;
    const int k = (j + 1) % 3;
    const float r = std::sqrt(m[i][i] - m[j][j] - m[k][k] + 1);
    const float f = 0.5f / r;
    // Indexing x, y and z through pointers lets one set of formulas write whichever component i, j
    // and k name.
    float* vector[3] = {&x, &y, &z};
    *vector[i] = r / 2;
    w = (m[k][j] - m[j][k]) * f;
    *vector[j] = (m[j][i] + m[i][j]) * f;
    *vector[k] = (m[k][i] + m[i][k]) * f;
}

Vector3d Quaternion::xAxis() const
{
    // This is the first column of the rotation matrix, the same as rotating UNIT_X. The identity
    // gives (1, 0, 0).
    return Vector3d(2 * w * w + 2 * x * x - 1, 2 * (w * z + x * y), 2 * (x * z - w * y));
}

Vector3d Quaternion::yAxis() const
{
    return Vector3d(2 * (x * y - w * z), 2 * w * w + 2 * y * y - 1, 2 * (w * x + y * z));
}

Vector3d Quaternion::zAxis() const
{
    return Vector3d(2 * (w * y + x * z), 2 * (y * z - w * x), 2 * w * w + 2 * z * z - 1);
}

float Quaternion::length() const
{
    return std::sqrt(w * w + x * x + y * y + z * z);
}

void Quaternion::normalise()
{
    const float size = length();
    // A zero length leaves all four components zero instead of dividing by zero.
    if (size == 0)
    {
        w = x = y = z = 0;
        return;
    }
    w /= size;
    x /= size;
    y /= size;
    z /= size;
}

Quaternion operator+(const Quaternion& p, const Quaternion& q)
{
    return Quaternion(p.getW() + q.getW(), p.getX() + q.getX(), p.getY() + q.getY(),
                      p.getZ() + q.getZ());
}

Quaternion operator-(const Quaternion& p, const Quaternion& q)
{
    return Quaternion(p.getW() - q.getW(), p.getX() - q.getX(), p.getY() - q.getY(),
                      p.getZ() - q.getZ());
}

Quaternion operator*(float scale, const Quaternion& q)
{
    return Quaternion(scale * q.getW(), scale * q.getX(), scale * q.getY(), scale * q.getZ());
}

Quaternion operator*(const Quaternion& p, const Quaternion& q)
{
    return Quaternion(
        p.getW() * q.getW() - p.getX() * q.getX() - p.getY() * q.getY() - p.getZ() * q.getZ(),
        p.getW() * q.getX() + p.getX() * q.getW() + p.getY() * q.getZ() - p.getZ() * q.getY(),
        p.getW() * q.getY() - p.getX() * q.getZ() + p.getY() * q.getW() + p.getZ() * q.getX(),
        p.getW() * q.getZ() + p.getX() * q.getY() - p.getY() * q.getX() + p.getZ() * q.getW());
}

Vector3d operator*(const Quaternion& q, const Vector3d& v)
{
    const Vector3d u(q.getX(), q.getY(), q.getZ());
    const float w = q.getW();
    // This expands 2(u·v)u + (w² − |u|²)v + 2w(u × v), with |u|² replaced by 1 − w². That
    // replacement is valid only for a unit quaternion.
    return (2 * dot(u, v)) * u + (2 * w * w - 1) * v + (2 * w) * cross(u, v);
}

bool operator==(const Quaternion& p, const Quaternion& q)
{
    // Components are compared exactly, so q and −q differ here even though they give the same
    // rotation.
    return p.getW() == q.getW() && p.getX() == q.getX() && p.getY() == q.getY() &&
           p.getZ() == q.getZ();
}

bool operator!=(const Quaternion& p, const Quaternion& q)
{
    return !(p == q);
}

float dot(const Quaternion& p, const Quaternion& q)
{
    return p.getW() * q.getW() + p.getX() * q.getX() + p.getY() * q.getY() + p.getZ() * q.getZ();
}

Quaternion conjugate(const Quaternion& q)
{
    return Quaternion(q.getW(), -q.getX(), -q.getY(), -q.getZ());
}

Quaternion nlerp(const Quaternion& p, const Quaternion& q, float t)
{
    // q and −q give the same orientation. Flipping q when the dot product is negative makes the
    // blend take the shorter arc.
    const Quaternion target = dot(p, q) < 0 ? -1.0f * q : q;
    // A linear blend shortens the result, for example to about 0.707 midway between orthogonal
    // unit quaternions, so it is renormalised. At t = 0 the result is p normalised.
    Quaternion result = p + t * (target - p);
    result.normalise();
    return result;
}

} // namespace algebra
