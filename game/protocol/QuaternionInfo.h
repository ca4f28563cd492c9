/*
 * A plain float copy of an algebra::Quaternion for the wire. The explicit constructor reads its
 * four parts, and toQuaternion builds one back, both in w, x, y, z order, which is also the
 * archive order.
 */
#pragma once

#include <boost/serialization/tracking.hpp>

#include "engine/core/algebra/Quaternion.h"

namespace tolvek
{

// An orientation as the wire carries it.
class QuaternionInfo
{
public:
    virtual ~QuaternionInfo() = default;

    QuaternionInfo() = default;
    QuaternionInfo(float w, float x, float y, float z) : w(w), x(x), y(y), z(z) {}
    explicit QuaternionInfo(const algebra::Quaternion& quaternion)
        : w(quaternion.getW()), x(quaternion.getX()), y(quaternion.getY()), z(quaternion.getZ())
    {
    }

    algebra::Quaternion toQuaternion() const { return algebra::Quaternion(w, x, y, z); }

    template <class Archive>
    void serialize(Archive& archive, const unsigned int /*version*/)
    {
        archive& w& x& y& z;
    }

    // The defaults (1, 0, 0, 0) are the identity rotation, so a default QuaternionInfo means no
    // turn.
    float w = 1;
    float x = 0;
    float y = 0;
    float z = 0;
};

} // namespace tolvek

BOOST_CLASS_TRACKING(tolvek::QuaternionInfo, boost::serialization::track_never)
