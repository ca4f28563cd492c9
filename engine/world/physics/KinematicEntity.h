#pragma once

#include <BulletCollision/CollisionShapes/btConvexShape.h>
#include <BulletDynamics/Dynamics/btActionInterface.h>
#include <boost/shared_ptr.hpp>

class btPairCachingGhostObject;

namespace physics
{

// Something the world moves by sweeping a ghost object's convex shape; the
// ghost's position is the thing's position.
class KinematicEntity : public btActionInterface
{
public:
    explicit KinematicEntity(boost::shared_ptr<btConvexShape> shape);
    virtual ~KinematicEntity();

    boost::shared_ptr<btPairCachingGhostObject> getGhostObject() const { return ghost; }
    boost::shared_ptr<btConvexShape> getShape() const { return shape; }
    // Used to crouch and stand up.
    void setShape(boost::shared_ptr<btConvexShape> newShape);

protected:
    boost::shared_ptr<btPairCachingGhostObject> ghost;
    boost::shared_ptr<btConvexShape> shape;
};

} // namespace physics
