#pragma once

#include "engine/core/entities/Component.h"

namespace tolvek
{

class StatueStateComponent;

// Ends the destroyer mode after its time and brings the Statue back from a
// phase-out four seconds later, within the same destroyer time.
class DestroyerLogicComponent : public entities::Component
{
public:
    static constexpr float DURATION = 30.0f;
    static constexpr float PHASE_OUT_SECONDS = 4.0f;

    explicit DestroyerLogicComponent(float duration);

    void initialise() override;
    void update(float dt) override;
    void handleMessage(boost::shared_ptr<entities::Message> message) override;

    virtual float getDuration() const { return duration; }
    virtual float getElapsed() const { return elapsed; }
    virtual float getReturnTime() const { return returnTime; }
    virtual void setReturnTime(float value) { returnTime = value; }
    virtual void scheduleReturn() { returnPending = true; }

    bool isActive() const { return active; }

private:
    boost::shared_ptr<StatueStateComponent> state;
    bool active = false;
    bool returnPending = false;
    float duration;
    float elapsed = 0;
    float returnTime = 0;
};

} // namespace tolvek
