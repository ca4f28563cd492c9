/*
 * A plain float triple that goes on the wire in x, y, z order and converts to and from
 * algebra::Vector3d. It is not a Sendable, so it has no label of its own.
 */
#pragma once

#include <boost/serialization/tracking.hpp>

#include "engine/core/algebra/Vector3d.h"

namespace tolvek
{

// A position or direction as the wire carries it.
class Vector3dInfo
{
public:
    virtual ~Vector3dInfo() = default;

    Vector3dInfo() = default;
    Vector3dInfo(float x, float y, float z) : x(x), y(y), z(z) {}
    // Copies the components through the getters; toVector3d rebuilds an equal vector from them.
    explicit Vector3dInfo(const algebra::Vector3d& vector) : x(vector.getX()), y(vector.getY()), z(vector.getZ()) {}

    algebra::Vector3d toVector3d() const { return algebra::Vector3d(x, y, z); }

    template <class Archive>
    void serialize(Archive& archive, const unsigned int /*version*/)
    {
        archive& x& y& z;
    }

    float x = 0;
    float y = 0;
    float z = 0;
};

} // namespace tolvek

BOOST_CLASS_TRACKING(tolvek::Vector3dInfo, boost::serialization::track_never)
