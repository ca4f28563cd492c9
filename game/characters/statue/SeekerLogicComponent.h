#pragma once

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include "engine/core/entities/Component.h"
#include "engine/core/utils/PointerList.h"

namespace core
{
class Core;
}

namespace events
{
class EventSequence;
}

namespace tolvek
{

class Human;
class StatueStateComponent;

// In the seeker mode, watches the player's view for a survivor; two seconds
// after the first one is in clear sight the Statue becomes the destroyer.
class SeekerLogicComponent : public entities::Component
{
public:
    static constexpr float RANGE = 6.0f;
    static constexpr float TRANSFORM_SECONDS = 2.0f;
    // Whether some living survivor of the list is within the range, inside the
    // view cone and in clear sight.
    typedef boost::function<bool(const utils::PointerList<Human>& survivors, float range)> Sight;

    // Without a core the transform sequence is in no event system.
    SeekerLogicComponent(float range, Sight sight, boost::shared_ptr<core::Core> core);

    void initialise() override;
    void uninitialise() override;
    void update(float dt) override;
    void handleMessage(boost::shared_ptr<entities::Message> message) override;

    virtual boost::shared_ptr<events::EventSequence> getTransformSequence() const { return transformSequence; }

    bool isSeeking() const { return seeking; }
    bool isTransforming() const { return transforming; }

private:
    void lookForSurvivors();

    boost::shared_ptr<StatueStateComponent> state;
    utils::PointerList<Human> survivors;
    boost::shared_ptr<events::EventSequence> transformSequence;
    float range;
    bool seeking = false;
    bool transforming = false;
    float transformTimer = 0;
    Sight sight;
    boost::shared_ptr<core::Core> core;
};

// The real sight: from the main camera, horizontal distance within the range,
// a dot product with its direction above 0.9 and a clear ray.
SeekerLogicComponent::Sight cameraSight(boost::shared_ptr<core::Core> core);

} // namespace tolvek
