#pragma once

#include <boost/shared_ptr.hpp>
#include <boost/signals2/signal.hpp>
#include <LinearMath/btMotionState.h>

#include "engine/core/algebra/Quaternion.h"
#include "engine/core/algebra/Vector3d.h"

namespace Ogre
{
class SceneNode;
}

namespace audio
{
class SoundSource;
}

namespace old_entities
{

// Keeps an entity's scene node and sounds where physics puts it, and reports
// every move under the entity's id.
class MotionState : public btMotionState
{
public:
    typedef boost::signals2::signal<void(int, const algebra::Vector3d&, const algebra::Quaternion&)>
        TransformChangedSignal;

    MotionState(Ogre::SceneNode* node, boost::shared_ptr<audio::SoundSource> soundSource);
    virtual ~MotionState() = default;

    // Bodies never take their transform from here: the entity writes it into them.
    void getWorldTransform(btTransform& transform) const override;
    void setWorldTransform(const btTransform& transform) override;

    void setPosition(const algebra::Vector3d& value, bool notify);
    void setOrientation(const algebra::Quaternion& value, bool notify);
    algebra::Vector3d getPosition() const { return position; }
    algebra::Quaternion getOrientation() const { return orientation; }
    // Added to the scene node's position only.
    void setOffset(const algebra::Vector3d& value) { offset = value; }
    // -1 stops the reports.
    void setId(int value) { id = value; }
    int getId() const { return id; }
    // The node is gone once its entity is destroyed.
    void detachNode() { node = nullptr; }

    boost::signals2::connection connectTransformChanged(const TransformChangedSignal::slot_type& slot);

private:
    void placeNode();
    void report();

    boost::shared_ptr<audio::SoundSource> soundSource;
    Ogre::SceneNode* node;
    algebra::Vector3d position;
    algebra::Vector3d offset;
    algebra::Quaternion orientation;
    TransformChangedSignal transformChanged;
    int id = -1;
};

} // namespace old_entities
