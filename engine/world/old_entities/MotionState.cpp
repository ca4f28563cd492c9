/*
 * Bridge from physics to the rest of the entity. Physics writes each new transform through
 * setWorldTransform, and the entity's own setters come in through setPosition and setOrientation.
 * Each path stores the pose and moves the scene node while it is still attached, and the position
 * paths also move the sound source. Only the node's position adds the offset, so the stored
 * position, the sound and the reports all use the value without it.
 */
#include "engine/world/old_entities/MotionState.h"

#include <OgreSceneNode.h>

#include "engine/media/audio/SoundSource.h"
#include "engine/world/physics/Conversions.h"

namespace old_entities
{

MotionState::MotionState(Ogre::SceneNode* node, boost::shared_ptr<audio::SoundSource> soundSource)
    : soundSource(soundSource), node(node)
{
}

void MotionState::getWorldTransform(btTransform& /*transform*/) const
{
}

void MotionState::setWorldTransform(const btTransform& transform)
{
    const btVector3& origin = transform.getOrigin();
    position = algebra::Vector3d(origin.x(), origin.y(), origin.z());
    orientation = physics::fromBtQuaternion(transform.getRotation());
    placeNode();
    if (node)
        node->setOrientation(orientation.getW(), orientation.getX(), orientation.getY(), orientation.getZ());
    soundSource->setPosition(position);
    // Physics updates always report, while the setters can skip reporting through their notify
    // flag.
    report();
}

void MotionState::setPosition(const algebra::Vector3d& value, bool notify)
{
    position = value;
    placeNode();
    soundSource->setPosition(position);
    if (notify)
        report();
}

void MotionState::setOrientation(const algebra::Quaternion& value, bool notify)
{
    orientation = value;
    if (node)
        node->setOrientation(orientation.getW(), orientation.getX(), orientation.getY(), orientation.getZ());
    if (notify)
        report();
}

boost::signals2::connection MotionState::connectTransformChanged(const TransformChangedSignal::slot_type& slot)
{
    return transformChanged.connect(slot);
}

void MotionState::placeNode()
{
    if (!node)
        return;
    // Example: position (0,1,0) with offset (0,-0.5,0) puts the node at (0,0.5,0), while the sound
    // stays at (0,1,0).
    const algebra::Vector3d placed = position + offset;
    node->setPosition(placed.getX(), placed.getY(), placed.getZ());
}

void MotionState::report()
{
    // With the default id of -1, a new motion state reports nothing until setId gives it an id.
    if (id != -1)
        transformChanged(id, position, orientation);
}

} // namespace old_entities
